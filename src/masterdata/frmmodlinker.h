#pragma once

#include "ui/recorddialog.h"

class PhotoPanel;
class QTabWidget;
struct Session;

// 员工资料: adds an employee to a group or changes one (which then moves into that group);
// the photo commands work on an employee already saved.
class TfrmModLinker : public RecordDialog
{
    Q_OBJECT
public:
    TfrmModLinker(Session &session, QWidget *owner = nullptr);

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
    PhotoPanel *m_photo = nullptr;
};
