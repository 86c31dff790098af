#include "HttpResponder.h"

#include <QTcpSocket>

HttpResponder::HttpResponder()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString HttpResponder::Server() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

void HttpResponder::Serve(const QString& path, const Reply& reply) { m_replies.insert(path, reply); }

int HttpResponder::RequestCount(const QString& path) const
{
    int count = 0;
    for (const QByteArray& request : requests)
        if (request.startsWith("GET " + path.toUtf8() + ' '))
            ++count;
    return count;
}

void HttpResponder::Answer(QTcpSocket* socket)
{
    QByteArray& pending = m_pending[socket];
    pending += socket->readAll();
    const qsizetype end = pending.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QByteArray head = pending.left(end + 4);
    m_pending.remove(socket);
    requests.append(head);
    const QString path = QString::fromUtf8(head.split(' ').value(1));
    const Reply reply = m_replies.value(path, Reply{404, "no such file"});
    auto statusLine = [](int status) {
        return "HTTP/1.1 " + QByteArray::number(status) +
               (status == 200   ? " OK"
                : status == 404 ? " Not Found"
                                : " Moved") +
               "\r\n";
    };
    switch (reply.behaviour) {
    case Behaviour::Silent:
        return;
    case Behaviour::CloseAtOnce:
        socket->disconnectFromHost();
        return;
    case Behaviour::RedirectToSelf:
        socket->write(statusLine(302) + "Location: " + path.toUtf8() + "\r\nContent-Length: 0\r\n\r\n");
        return;
    case Behaviour::NoLength:
        socket->write(statusLine(reply.status) + "Connection: close\r\n\r\n" + reply.body);
        socket->disconnectFromHost();
        return;
    case Behaviour::Normal:
    case Behaviour::Truncated: {
        const qint64 length = reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size();
        socket->write(statusLine(reply.status) + "Content-Length: " + QByteArray::number(length) + "\r\n\r\n" +
                      reply.body);
        if (reply.behaviour == Behaviour::Truncated)
            socket->disconnectFromHost();
        return;
    }
    }
}

QString ClosedServer()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}
