#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TfrmMain2;
struct Session;

// The guide of a new database's first start: the administrator's password, the company data
// and the numbering scheme, each a link to the window that sets it. Nothing is required;
// closing it changes nothing but, with 不再显示 ticked, that it shows again.
class TfrmFirstStart : public QDialog
{
    Q_OBJECT
public:
    TfrmFirstStart(Session &session, TfrmMain2 &main);

    // Whether a start after login shows the guide: to administrators, until 不再显示, while
    // the password or the company data is missing.
    static bool wanted(Session &session);

    void done(int result) override;

private:
    QPushButton *link(const char *name, const QString &text, const QString &command);
    void refresh();

    Session &m_session;
    TfrmMain2 &m_main;
    QLabel *lbpassword, *lbcompany, *lbnumbering;
    QCheckBox *cbnoshow;
};
