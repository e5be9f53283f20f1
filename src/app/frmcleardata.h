#pragma once

#include <QDialog>

struct Session;

// 清空账套数据(账套初始化): one button per group of tables, each asking first.
class TfrmClearData : public QDialog
{
    Q_OBJECT

public:
    TfrmClearData(Session &session, QWidget *parent = nullptr);

private:
    Session &m_session;
};
