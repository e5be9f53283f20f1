/*
 * Serves fixed bodies by path over plain HTTP on a loopback port chosen at listen. The bytes of
 * each connection are gathered in a socket property until the blank line that ends the headers
 * arrives. The request path is then looked up in m_files, and a single response is written before
 * the socket closes.
 */
#include "testwebserver.h"

#include <QTcpSocket>

TestWebServer::TestWebServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Sockets delete themselves once the connection ends, whether the client or the close
            // below ends it.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // A request may come in several reads, so the part received so far is kept on the
                // socket itself.
                QByteArray request = socket->property("request").toByteArray() + socket->readAll();
                socket->setProperty("request", request);
                if (!request.contains("\r\n\r\n"))
                    return;
                // The second space-separated word of the request line is the path, query included;
                // a missing one gives an empty key and so a 404.
                const QByteArray path = request.split(' ').value(1);
                const bool found = m_files.contains(path);
                const QByteArray body = found ? m_files.value(path) : QByteArray("not found");
                socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") + QByteArray("Content-Length: ")
                              + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        }
    });
}

QString TestWebServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}
