/*
 * Keeps one running copy per user by pairing a lock file with a local socket server. claim tries
 * the lock without waiting, and on success listens and answers newcomers. A copy that fails to
 * claim calls handOver instead, which sends one "activate" line and waits for "done".
 */
#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QThread>

namespace {

const char kIdentifier[] = "{543EFDD4-DFF7-44F1-9015-D24B1F33CC57}";
const QByteArray kActivate = "activate\n";
const QByteArray kDone = "done\n";

// The first non-blank of USER, USERNAME and LOGNAME names the user. With none set, every such user
// shares the name "user" and therefore one key.
QString userName()
{
    for (const char *name : {"USER", "USERNAME", "LOGNAME"}) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("user");
}

} // namespace

QString SingleInstance::keyForCurrentUser()
{
    // The key names a socket file, so a user name outside plain letters goes in as a hash.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]{1,32}$"));
    QString user = userName();
    if (!plain.match(user).hasMatch())
        user = QString::fromLatin1(QCryptographicHash::hash(user.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    return QStringLiteral("vordex-") + QLatin1String(kIdentifier) + QLatin1Char('-') + user;
}

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent), m_key(key), m_lock(QDir::tempPath() + QLatin1Char('/') + key + QStringLiteral(".lock"))
{
    // A lock is stale only when its owner is gone, never because it is old.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::claim()
{
    // A timeout of 0 returns at once, so a second copy learns immediately that it is not first.
    if (!m_lock.tryLock(0))
        return false;
    m_server = std::make_unique<QLocalServer>();
    // UserAccessOption restricts the socket to the user who created it.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a copy that crashed would make listen fail, and holding the lock
    // proves no live copy owns it.
    QLocalServer::removeServer(m_key);
    m_server->listen(m_key);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::answerNewcomer);
    return true;
}

void SingleInstance::answerNewcomer()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Each connection deletes itself once the other side disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // readyRead may arrive before the whole line; the handler runs again when more bytes
            // come.
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == kActivate) {
                socket->write(kDone);
                socket->flush();
                Q_EMIT activationRequested();
            }
            // Any other line is closed without an answer, so the newcomer's handOver returns
            // false.
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::handOver(int timeoutMs)
{
    // The first copy may hold the lock a moment before it listens; keep knocking until then.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_key);
        // At least 1 ms per wait, because a remaining time of 0 or -1 would be taken by waitFor…
        // as "no timeout" when -1.
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            socket.write(kActivate);
            if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
                return false;
            while (!socket.canReadLine()) {
                if (!socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                    return false;
            }
            return socket.readLine() == kDone;
        }
        // A refused connection is retried every 50 ms until the deadline.
        QThread::msleep(50);
    }
    return false;
}
