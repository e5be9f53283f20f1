#pragma once

#include <QDialog>

class QTabWidget;
class RecordForm;
struct Session;

// 客户资料: adds a customer to a class or changes one (which then moves into that class).
// The rules are CustomerEditing's.
class TfrmModCustomer : public QDialog
{
    Q_OBJECT
public:
    TfrmModCustomer(Session &session, QWidget *owner = nullptr);

    bool l_IFNEW = true;
    qint64 l_ItemID = 0;
    qint64 l_ClassID = 0;
    bool l_IFOK = false;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void btnOKClick();

    Session &m_session;
    bool m_shown = false;
    QTabWidget *m_tabs = nullptr;
    RecordForm *m_form = nullptr;
};
