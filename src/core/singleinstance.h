#pragma once

#include <QLockFile>
#include <QObject>
#include <memory>

class QLocalServer;

// One copy of the program per user. The first copy holds a lock file and listens on a local
// socket, both named from the key; a later copy finds the lock taken, asks the first copy over
// the socket to come to the front, and ends without showing anything. The lock decides, not
// the socket: QLockFile knows when the copy that held it is gone, and the first copy removes a
// socket a crashed copy left behind before it listens.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The program's identifier and the logged-on user.
    static QString keyForCurrentUser();

    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when no other copy runs; this copy then answers newcomers.
    bool claim();
    // Asks the running copy to come to the front; true when it confirmed.
    bool handOver(int timeoutMs = 5000);

Q_SIGNALS:
    // A newcomer asked this copy to come to the front.
    void activationRequested();

private:
    void answerNewcomer();

    QString m_key;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
