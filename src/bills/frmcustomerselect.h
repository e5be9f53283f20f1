#pragma once

#include <QDialog>

class TfrmCustomer;
struct Session;

// 客户资料 - 选择: the customer picker of the bill editor. Opens on the typed customer text
// (searched) or the first class; a double click on a customer returns its name and closes.
class TfrmCustomerSelect : public QDialog
{
    Q_OBJECT
public:
    TfrmCustomerSelect(Session &session, QWidget *owner = nullptr);

    QString l_SearchContent;  // set by the opener
    QString l_SelectName;     // read by the opener: the chosen name, empty when none

    void setVisible(bool visible) override;

private:
    TfrmCustomer *m_list = nullptr;
};
