#pragma once

#include "ui/listwindow.h"

class QComboBox;
class QLineEdit;
struct Session;

// 操作日志: the operation log of a period, by user and words, newest first.
class TfrmOperationLog : public ListWindow
{
    Q_OBJECT
public:
    TfrmOperationLog(Session &session, QWidget *owner = nullptr);

    void search() override;

protected:
    void firstShow() override;

private:
    void exportClick();

    Session &m_session;
    QComboBox *cbuser = nullptr;
    QLineEdit *edsearchcontent = nullptr;
};
