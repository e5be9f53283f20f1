#pragma once

#include "ui/contactdialog.h"

class QTabWidget;
struct Session;

// 客户资料: adds a customer to a class or changes one (which then moves into that class).
// The rules are CustomerEditing's.
class TfrmModCustomer : public ContactDialog
{
    Q_OBJECT
public:
    TfrmModCustomer(Session &session, QWidget *owner = nullptr);

protected:
    void FormShow() override;

private:
    void btnOKClick();

    Session &m_session;
    QTabWidget *m_tabs = nullptr;
};
