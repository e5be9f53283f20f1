#pragma once

#include "ui/contactdialog.h"

class PhotoPanel;
class QTabWidget;
struct Session;

// 员工资料: adds an employee to a group or changes one (which then moves into that group);
// the photo commands work on an employee already saved.
class TfrmModLinker : public ContactDialog
{
    Q_OBJECT
public:
    TfrmModLinker(Session &session, QWidget *owner = nullptr);

protected:
    void FormShow() override;

private:
    void btnOKClick();

    Session &m_session;
    QTabWidget *m_tabs = nullptr;
    PhotoPanel *m_photo = nullptr;
};
