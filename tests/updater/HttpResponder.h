#pragma once
// A small HTTP/1.1 server on a loopback port for the updater's tests: canned
// replies by path, including broken ones, and a record of every request.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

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
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        Behaviour behaviour = Behaviour::Normal;
        // Announced instead of the body's size (Normal and Truncated).
        qint64 announcedLength = -1;
    };

    HttpResponder();

    // "http://127.0.0.1:port", the server text the updater takes.
    QString Server() const;
    void Serve(const QString& path, const Reply& reply);
    void Serve(const QString& path, const QByteArray& body) { Serve(path, Reply{200, body}); }

    // The raw request heads in arrival order.
    QList<QByteArray> requests;
    int RequestCount(const QString& path) const;

private:
    void Answer(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// A port on loopback where nothing listens.
QString ClosedServer();
