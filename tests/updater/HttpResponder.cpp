#include "HttpResponder.h"

#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace {
constexpr qint64 kEndlessChunk = 64 * 1024;
} // namespace

HttpResponder::HttpResponder(const std::optional<QSslConfiguration>& tls) : m_tls(tls.has_value())
{
    if (tls) {
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(*tls);
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    m_server->listen(QHostAddress::LocalHost);
    // A TLS connection is handed over once its handshake is done.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString HttpResponder::Server() const
{
    return m_tls ? QStringLiteral("https://localhost:%1").arg(m_server->serverPort())
                 : QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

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
    case Behaviour::Endless:
        socket->write(statusLine(reply.status) + "Connection: close\r\n\r\n");
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { SendEndless(socket); });
        // Over TLS the plain bytes leave the socket's count once encrypted; the
        // encrypted queue is what waits for the client.
        if (auto* tls = qobject_cast<QSslSocket*>(socket))
            connect(tls, &QSslSocket::encryptedBytesWritten, this, [this, socket] { SendEndless(socket); });
        SendEndless(socket);
        return;
    case Behaviour::Trickle:
        socket->write(statusLine(reply.status) + "Content-Length: " + QByteArray::number(reply.body.size()) +
                      "\r\n\r\n");
        Trickle(socket, reply.body, reply.trickleIntervalMs);
        return;
    case Behaviour::EndlessHead:
        Trickle(socket, statusLine(reply.status) + "X-Wait: " + QByteArray(kEndlessChunk, 'w'),
                reply.trickleIntervalMs);
        return;
    case Behaviour::NoLength:
        socket->write(statusLine(reply.status) + "Connection: close\r\n\r\n" + reply.body);
        socket->disconnectFromHost();
        return;
    case Behaviour::ResetMidBody:
        socket->write(statusLine(reply.status) + "Connection: close\r\n\r\n" + reply.body.first(reply.body.size() / 2));
        ResetOnceDelivered(socket);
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

void HttpResponder::SendEndless(QTcpSocket* socket)
{
    // Kept just ahead of the client, so that the server's own memory stays small.
    const auto* tls = qobject_cast<QSslSocket*>(socket);
    const auto queued = [socket, tls] { return socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0); };
    while (socket->state() == QAbstractSocket::ConnectedState && queued() < 4 * kEndlessChunk) {
        socket->write(QByteArray(kEndlessChunk, 'e'));
        endlessBytesSent += kEndlessChunk;
    }
}

void HttpResponder::Trickle(QTcpSocket* socket, const QByteArray& bytes, int intervalMs)
{
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, sent, bytes] {
        if (*sent >= bytes.size()) {
            timer->stop();
            return;
        }
        socket->write(bytes.mid(*sent, 1));
        ++*sent;
    });
    timer->start(intervalMs);
}

void HttpResponder::ResetOnceDelivered(QTcpSocket* socket)
{
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [socket, timer] {
        socket->flush();
        const auto* tls = qobject_cast<QSslSocket*>(socket);
        int unacknowledged = 0;
        const int descriptor = int(socket->socketDescriptor());
        if (socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0) > 0 ||
            (::ioctl(descriptor, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0))
            return;
        timer->stop();
        const linger abortive{1, 0};
        ::setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
        socket->abort();
    });
    timer->start(5);
}

QString ClosedServer()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}
