#pragma once

#include <QDialog>
#include <QHash>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class RecordForm;
struct Session;

// 产品资料: adds a product to a class or changes one. Every rule is ProductEditing's; the
// window holds the fields, the fold of the extension group and the picture commands.
class TfrmAddGuige : public QDialog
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
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void btnYESClick();
    void sbmore2Click();
    void setExpanded(bool expanded);
    void sbaddphotoClick();
    void sbclearphotoClick();
    void showPhoto(const QByteArray &jpeg);
    qint64 modelId() const { return l_ModelID.trimmed().toLongLong(); }

    Session &m_session;
    bool m_shown = false;
    RecordForm *m_form = nullptr;
    QGroupBox *m_memoGroup = nullptr;
    QLabel *iphoto = nullptr;
    QToolButton *sbmore2 = nullptr;
};
