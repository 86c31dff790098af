#pragma once
// One GET of a file from the update server: the request the updater and the
// start-up check send, with every limit of the reply checked, and the failure
// texts they show.

#include "ConnectionHold.h"
#include "HttpAnswer.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>

class QTimer;

class HttpGet final : public QObject {
    Q_OBJECT
public:
    struct Request {
        // The server: a host name (reached over HTTPS) or a base address with
        // its scheme and port, such as "http://127.0.0.1:8080".
        QString server;
        // The file's path on the server, without the leading "/".
        QString path;
        // The request's host line; empty leaves the server's own name.
        QString host;
        // The whole "User-Agent: ..." line.
        QString userAgentLine;
        // The largest body taken; a larger announced or delivered body fails.
        qint64 maxBytes = 0;
        // The header of the answer must have ended this long after the
        // request starts, and no wait for the body's next bytes may be longer.
        int32_t timeLimitMs = 10000;
        // The whole transfer ends within this time however it trickles; 0 sets no such limit.
        int32_t deadlineMs = 0;
    };

    // The most the reply holds unread: the server waits while it is full.
    static constexpr qint64 kReadBufferBytes = 256 * 1024;

    explicit HttpGet(QObject* parent = nullptr);
    ~HttpGet() override;

    // The address the request goes to; blanks of the path are sent as "%20".
    static QUrl RequestUrl(const QString& server, const QString& path);

    // Starts the transfer; Finished follows once, also for a request that cannot start.
    void Start(const Request& request);
    // Runs the transfer to its end with the event loop running.
    void Run(const Request& request);
    // Stops a running transfer; it finishes as failed.
    void Abort();
    bool IsRunning() const { return m_socket != nullptr; }

    bool Failed() const { return m_failed; }
    // The body after success, empty otherwise.
    const QByteArray& Body() const { return m_body; }
    // Why the transfer failed, as the user is told.
    const QString& FailureText() const { return m_failureText; }
    // The server answered, with a status other than 200.
    bool Refused() const { return m_refused; }
    // Ended by Abort, not by the server or a limit.
    bool Cancelled() const { return m_cancelled; }

signals:
    // received and total in bytes; total is -1 while the size is unknown.
    void Progress(qint64 received, qint64 total);
    void Finished();

private:
    // Opens a connection to the address; the request follows once it is open.
    void Connect(const QUrl& url);
    // Keeps the open connection's end readable after the socket has closed.
    void HoldConnection();
    void SendRequest();
    void OnReadyRead();
    // Takes what has arrived into the answer; throws std::bad_alloc when the
    // memory for it is refused.
    void TakeArrived();
    // Looks at the head once it has been read: follows a redirect, refuses a
    // status or a size.
    void TakeHead();
    void FollowRedirect();
    void OnSocketError(QAbstractSocket::SocketError error);
    void OnTimeLimit();
    void OnDeadline();
    // The connection has ended: the answer says whether the file came whole.
    void Conclude();
    // Fails the transfer and stops it at once.
    void Stop(const QString& text);
    // Closes the connection and tells the owner.
    void Finish();
    void DropSocket();
    void Fail(const QString& text);
    void FailWithStatus();
    QString HeaderText() const;
    QString TooLargeText() const;
    QString BodyCutText() const;
    // The text with the reason the connection failed, when it did not end in order.
    QString WithConnectionFault(const QString& text) const;
    // "When the file '…' on host '…' was requested, " with the file's path decoded or as sent.
    QString RequestedText(QUrl::ComponentFormattingOptions pathFormat = QUrl::PrettyDecoded) const;
    // The host the request names.
    QString HostName() const;

    QAbstractSocket* m_socket = nullptr;
    HttpAnswer m_answer;
    // The address asked now, after any redirects.
    QUrl m_url;
    int m_redirects = 0;
    bool m_connected = false;
    ConnectionHold m_hold;
    // Why the open connection failed; empty while it has not, and when the server ended it in order.
    QString m_connectionFault;
    QTimer* m_timeLimit;
    QTimer* m_deadline;
    // Why the server's certificate was refused, when it was.
    QStringList m_certificateErrors;
    Request m_request;
    QByteArray m_body;
    QString m_failureText;
    bool m_failed = false;
    bool m_refused = false;
    bool m_cancelled = false;
};
