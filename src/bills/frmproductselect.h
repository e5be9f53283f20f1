#pragma once

#include <QDialog>
#include <QPointer>

class TfrmProduct;
struct Session;

// 产品资料 as the bill editor's product picker. In selection mode a double click or Enter on
// a product posts WM_BILLADDPRODUCT with its FModelID to the editor, which adds the line at
// once while the picker stays open; Esc or 关闭 closes it. Otherwise it is the catalogue.
class TfrmProductSelect : public QDialog
{
    Q_OBJECT
public:
    TfrmProductSelect(Session &session, QWidget *owner = nullptr);

    bool l_Select = false;         // selection mode, set by the editor
    QPointer<QObject> l_BILLHANDLE; // the editor that receives the products
    QString l_SQLSTR;              // optional search text

    void setVisible(bool visible) override;
    TfrmProduct *catalogue() const { return m_list; }

private:
    TfrmProduct *m_list = nullptr;
};
