#pragma once

#include <QProgressDialog>

struct Session;
struct UpgradeInfo;

// 在线升级: reads the information file at "inf文件的互联网路径", tells the user whether a
// newer version exists and, when they agree, downloads and verifies it into tmp/. It never
// runs what it downloads; the user installs it.
class UpgradeDialog : public QProgressDialog
{
    Q_OBJECT

public:
    UpgradeDialog(Session &session, QWidget *parent = nullptr);
    void run();

private:
    Session &m_session;
};
