#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTcpServer>

// A small HTTP server on 127.0.0.1 for tests of downloads: fixed answers by path, 404 for
// anything else. It answers from the test's own event loop.
class TestWebServer : public QObject
{
public:
    TestWebServer();
    void serve(const QByteArray &path, const QByteArray &body) { m_files.insert(path, body); }
    QString url(const QString &path) const;

private:
    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_files;
};
