#pragma once

#include <QDialog>

class QListWidget;
struct Session;

// 权限复制: the source user's grants replace those of an ordinary user chosen from the list.
class TfrmPermissionCopy : public QDialog
{
    Q_OBJECT
public:
    TfrmPermissionCopy(Session &session, qint64 userId, const QString &userName, QWidget *owner = nullptr);

private:
    void btnOKClick();

    Session &m_session;
    qint64 m_userId;
    QString m_userName;
    QListWidget *LB;
};
