#pragma once
// A small HTTP/1.1 server on a loopback port for the updater's tests: canned
// replies by path, including broken, endless and trickling ones, over plain
// TCP or TLS, and a record of every request.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>

#include <memory>
#include <optional>

class QTcpSocket;

class HttpResponder final : public QObject {
    Q_OBJECT
public:
    enum class Behaviour {
        // Status line, headers with Content-Length, body.
        Normal,
        // Announces more than it sends, then closes.
        Truncated,
        // Closes as soon as the request arrived.
        CloseAtOnce,
        // Never answers.
        Silent,
        // Sends the body without Content-Length and closes.
        NoLength,
        // Answers with a redirect to the same path.
        RedirectToSelf,
        // Sends a body without Content-Length that never ends, as fast as the client takes it.
        Endless,
        // Announces the body, then sends one byte of it each trickleIntervalMs.
        Trickle,
        // Sends its head one byte each trickleIntervalMs, a header line that never ends.
        EndlessHead,
        // Sends the first half of the body without Content-Length and, once the
        // client has it all, resets the connection.
        ResetMidBody,
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        Behaviour behaviour = Behaviour::Normal;
        // Announced instead of the body's size (Normal and Truncated).
        qint64 announcedLength = -1;
        int trickleIntervalMs = 200;
    };

    // With a TLS configuration the server speaks HTTPS.
    explicit HttpResponder(const std::optional<QSslConfiguration>& tls = std::nullopt);

    // "http://127.0.0.1:port" or "https://localhost:port", the server text the updater takes.
    QString Server() const;
    void Serve(const QString& path, const Reply& reply);
    void Serve(const QString& path, const QByteArray& body) { Serve(path, Reply{200, body}); }

    // The raw request heads in arrival order.
    QList<QByteArray> requests;
    int RequestCount(const QString& path) const;
    // Body bytes handed to the sockets of endless replies.
    qint64 endlessBytesSent = 0;

private:
    void Answer(QTcpSocket* socket);
    void SendEndless(QTcpSocket* socket);
    // Sends the bytes one each intervalMs.
    void Trickle(QTcpSocket* socket, const QByteArray& bytes, int intervalMs);
    // Resets the connection once the client has acknowledged every byte sent:
    // a reset drops what it has not.
    static void ResetOnceDelivered(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls;
    QHash<QString, Reply> m_replies;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// A port on loopback where nothing listens.
QString ClosedServer();
