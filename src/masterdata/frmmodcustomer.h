#pragma once

#include "ui/recorddialog.h"

class QTabWidget;
struct Session;

// 客户资料: adds a customer to a class or changes one (which then moves into that class).
// The rules are CustomerEditing's.
class TfrmModCustomer : public RecordDialog
{
    Q_OBJECT
public:
    TfrmModCustomer(Session &session, QWidget *owner = nullptr);

    bool l_IFNEW = true;
    qint64 l_ItemID = 0;
    qint64 l_ClassID = 0;
    bool l_IFOK = false;

protected:
    void FormShow() override;

private:
    void btnOKClick();

    Session &m_session;
    QTabWidget *m_tabs = nullptr;
};
