#pragma once

#include "ui/recorddialog.h"

class PhotoPanel;
class QGroupBox;
class QToolButton;
struct Session;

// 产品资料: adds a product to a class or changes one. Every rule is ProductEditing's; the
// window holds the fields, the fold of the extension group and the picture commands.
class TfrmAddGuige : public RecordDialog
{
    Q_OBJECT
public:
    TfrmAddGuige(Session &session, QWidget *owner = nullptr);

    // Set by the caller before the window shows.
    bool l_IFNEW = true;
    QString l_ModelID = QStringLiteral("0");
    qint64 l_ClassID = 0;
    QString l_ClassName;
    // Read by the caller afterwards: the product was saved.
    bool l_IFOK = false;

    bool isExpanded() const;

protected:
    void FormShow() override;

private:
    void btnYESClick();
    void sbmore2Click();
    void setExpanded(bool expanded);
    qint64 modelId() const { return l_ModelID.trimmed().toLongLong(); }

    Session &m_session;
    QGroupBox *m_memoGroup = nullptr;
    PhotoPanel *m_photo = nullptr;
    QToolButton *sbmore2 = nullptr;
};
