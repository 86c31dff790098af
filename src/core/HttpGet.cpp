#include "HttpGet.h"

#include <QEventLoop>
#include <QSslError>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <new>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// A redirect chain longer than this is taken for a loop.
constexpr int kMaxRedirects = 5;
// The most taken from the connection at once.
constexpr qint64 kPieceBytes = 64 * 1024;

// A value from the settings or the system goes into one header line: a line break would start another.
QByteArray OneLine(const QString& value)
{
    QByteArray bytes = value.toUtf8();
    bytes.replace('\r', ' ').replace('\n', ' ');
    return bytes;
}

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
} // namespace

HttpGet::HttpGet(QObject* parent) : QObject(parent), m_timeLimit(new QTimer(this)), m_deadline(new QTimer(this))
{
    // The sentences name these times: neither may end the transfer sooner, nor much later.
    for (QTimer* timer : {m_timeLimit, m_deadline}) {
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(true);
    }
    connect(m_timeLimit, &QTimer::timeout, this, &HttpGet::OnTimeLimit);
    connect(m_deadline, &QTimer::timeout, this, &HttpGet::OnDeadline);
}

HttpGet::~HttpGet() { DropSocket(); }

QUrl HttpGet::RequestUrl(const QString& server, const QString& path)
{
    QString base = server.contains(QStringLiteral("://")) ? server : QStringLiteral("https://") + server;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString encoded = path;
    encoded.replace(QLatin1Char(' '), QStringLiteral("%20"));
    return QUrl(base + QLatin1Char('/') + encoded, QUrl::TolerantMode);
}

void HttpGet::Start(const Request& request)
{
    if (m_socket)
        Abort();
    m_request = request;
    m_body.clear();
    m_failureText.clear();
    m_failed = false;
    m_refused = false;
    m_cancelled = false;
    m_redirects = 0;
    // 0 would mean no limit: a server that never answers must still end the transfer.
    m_timeLimit->setInterval(qMax(1, request.timeLimitMs));
    Connect(RequestUrl(request.server, request.path));
    if (request.deadlineMs > 0)
        m_deadline->start(request.deadlineMs);
}

void HttpGet::Connect(const QUrl& url)
{
    DropSocket();
    m_url = url;
    m_answer = HttpAnswer();
    m_connected = false;
    m_connectionFault.clear();
    m_certificateErrors.clear();
    const bool secure = url.scheme() == QStringLiteral("https");
    if (secure) {
        auto* socket = new QSslSocket(this);
        connect(socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
            for (const QSslError& error : errors)
                m_certificateErrors.append(error.errorString());
        });
        connect(socket, &QSslSocket::encrypted, this, &HttpGet::SendRequest);
        m_socket = socket;
    } else {
        m_socket = new QTcpSocket(this);
    }
    // Unbounded, the socket takes in whatever the server sends, however fast, before the count is looked at.
    m_socket->setReadBufferSize(HttpGet::kReadBufferBytes);
    // Before the request is sent, so that the hold is there whatever the answer.
    connect(m_socket, &QAbstractSocket::connected, this, &HttpGet::HoldConnection);
    if (!secure)
        connect(m_socket, &QAbstractSocket::connected, this, &HttpGet::SendRequest);
    connect(m_socket, &QAbstractSocket::readyRead, this, &HttpGet::OnReadyRead);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &HttpGet::OnSocketError);
    m_timeLimit->start();
    if (!secure && url.scheme() != QStringLiteral("http")) {
        // Told once the caller is back in its event loop, as any other failure.
        QTimer::singleShot(0, m_socket, [this] {
            Stop(QStringLiteral("The connection to the server %1 failed to open: the address is neither http nor "
                                "https.")
                     .arg(m_url.authority()));
        });
        return;
    }
    if (auto* socket = qobject_cast<QSslSocket*>(m_socket))
        socket->connectToHostEncrypted(url.host(), quint16(url.port(443)));
    else
        m_socket->connectToHost(url.host(), quint16(url.port(80)));
}

void HttpGet::HoldConnection()
{
    if (const int error = m_hold.Take(m_socket->socketDescriptor()); error != 0)
        Stop(QStringLiteral("The connection to the server %1 failed to open: %2.")
                 .arg(m_url.authority(), QString::fromLocal8Bit(std::strerror(error))));
}

void HttpGet::SendRequest()
{
    m_connected = true;
    const QUrl original = RequestUrl(m_request.server, m_request.path);
    // The named host stands for the server the request was made to, not for one a redirect leads to.
    const QString host = !m_request.host.isEmpty() && m_url.host() == original.host()
                             ? m_request.host
                             : m_url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded);
    QByteArray target = m_url.path(QUrl::FullyEncoded).toUtf8();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toUtf8();
    m_socket->write("GET " + target + " HTTP/1.1\r\nHost: " + OneLine(host) +
                    "\r\nUser-Agent: " + OneLine(m_request.userAgentLine.section(QStringLiteral(": "), 1)) +
                    "\r\nConnection: close\r\n\r\n");
}

void HttpGet::Run(const Request& request)
{
    QEventLoop loop;
    connect(this, &HttpGet::Finished, &loop, &QEventLoop::quit);
    Start(request);
    if (m_socket)
        loop.exec();
}

void HttpGet::Abort()
{
    if (!m_socket)
        return;
    if (!m_failed)
        m_cancelled = true;
    Stop(QStringLiteral("The transfer was cancelled."));
}

void HttpGet::Stop(const QString& text)
{
    Fail(text);
    Finish();
}

void HttpGet::Finish()
{
    m_timeLimit->stop();
    m_deadline->stop();
    DropSocket();
    emit Finished();
}

void HttpGet::DropSocket()
{
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
    m_hold.Release();
}

void HttpGet::OnDeadline()
{
    Stop(RequestedText() +
         QStringLiteral("the transfer did not end within %1 seconds.").arg(m_request.deadlineMs / 1000.0));
}

void HttpGet::OnTimeLimit()
{
    const QString seconds = QString::number(m_timeLimit->interval() / 1000.0);
    if (!m_answer.Begun())
        Stop(RequestedText() + QStringLiteral("the server did not answer within %1 seconds.").arg(seconds));
    else if (!m_answer.HeadRead())
        Stop(RequestedText() +
             QStringLiteral("the server began to answer, but the header of its answer did not end within %1 seconds.")
                 .arg(seconds));
    else
        Stop(BodyCutText());
}

void HttpGet::Fail(const QString& text)
{
    if (m_failed)
        return;
    m_failed = true;
    m_failureText = text;
    m_body.clear();
}

void HttpGet::FailWithStatus()
{
    if (m_failed)
        return;
    Fail(QStringLiteral("The server returned: ") + kCrLf + HeaderText());
    m_refused = true;
}

QString HttpGet::HeaderText() const
{
    QString text =
        QString::number(m_answer.Status()) + QLatin1Char(' ') + QString::fromLatin1(m_answer.Reason()) + kCrLf;
    for (const HttpAnswer::Field& field : m_answer.Fields())
        text += QString::fromLatin1(field.first) + QStringLiteral(": ") + QString::fromLatin1(field.second) + kCrLf;
    return text;
}

void HttpGet::OnReadyRead()
{
    // Nothing may leave a slot through the toolkit: a body the memory cannot
    // hold ends the transfer like any other failure.
    try {
        TakeArrived();
    } catch (const std::bad_alloc&) {
        Stop(RequestedText() + QStringLiteral("the program ran out of memory while receiving it."));
    }
}

void HttpGet::TakeArrived()
{
    while (m_socket && m_socket->bytesAvailable() > 0) {
        const bool headRead = m_answer.HeadRead();
        m_answer.Take(m_socket->read(qMin(m_socket->bytesAvailable(), kPieceBytes)));
        if (!m_answer.Refusal().isEmpty()) {
            Stop(RequestedText() +
                 QStringLiteral("the server's answer could not be read: %1.").arg(m_answer.Refusal()));
            return;
        }
        if (!headRead && m_answer.HeadRead()) {
            TakeHead();
            if (!m_socket || m_answer.Status() != 200)
                return;
        }
        const QByteArray piece = m_answer.TakeBody();
        if (!piece.isEmpty()) {
            if (m_body.size() + piece.size() > m_request.maxBytes) {
                Stop(TooLargeText());
                return;
            }
            m_body += piece;
            m_timeLimit->start();
            emit Progress(m_body.size(), m_answer.AnnouncedLength());
        }
        if (m_answer.Whole()) {
            Conclude();
            return;
        }
    }
}

void HttpGet::TakeHead()
{
    const int status = m_answer.Status();
    if (IsRedirect(status) && !m_answer.FieldValue("Location").isEmpty()) {
        FollowRedirect();
        return;
    }
    if (status != 200) {
        FailWithStatus();
        Finish();
        return;
    }
    const qint64 announced = m_answer.AnnouncedLength();
    if (announced > m_request.maxBytes) {
        Stop(QStringLiteral("The server announced a file of %1 bytes, more than the %2 bytes allowed.")
                 .arg(announced)
                 .arg(m_request.maxBytes));
        return;
    }
    if (announced > 0)
        m_body.reserve(announced);
    // The head is progress: the body's bytes get the whole time limit again.
    m_timeLimit->start();
}

void HttpGet::FollowRedirect()
{
    const QUrl target = m_url.resolved(QUrl::fromEncoded(m_answer.FieldValue("Location")));
    if (++m_redirects > kMaxRedirects)
        Stop(QStringLiteral("The server redirected the request more than %1 times.").arg(kMaxRedirects));
    else if (m_url.scheme() == QStringLiteral("https") && target.scheme() != QStringLiteral("https"))
        Stop(QStringLiteral("The server redirected the request to a less secure address."));
    else
        Connect(target);
}

void HttpGet::OnSocketError(QAbstractSocket::SocketError error)
{
    if (error == QAbstractSocket::SslHandshakeFailedError) {
        Stop(QStringLiteral("The server %1 was refused because its certificate could not be trusted: %2")
                 .arg(m_url.host(), m_certificateErrors.isEmpty() ? m_socket->errorString()
                                                                  : m_certificateErrors.join(QStringLiteral(" "))));
        return;
    }
    if (!m_connected) {
        // A refused port, a name nobody knows and a network out of reach each
        // want their own remedy: the system's reason names which.
        Stop(QStringLiteral("The connection to the server %1 failed to open: %2.")
                 .arg(m_url.authority(), m_socket->errorString()));
        return;
    }
    OnReadyRead();
    if (!m_socket)
        return;
    // The socket reports a reset as the server closing: only an orderly end
    // makes an answer framed by the end whole.
    const bool closed = error == QAbstractSocket::RemoteHostClosedError;
    if (closed && !m_hold.PeerReset())
        m_answer.TakeEnd();
    else
        m_connectionFault = closed ? QString::fromLocal8Bit(std::strerror(ECONNRESET)) : m_socket->errorString();
    Conclude();
}

void HttpGet::Conclude()
{
    if (!m_answer.Begun())
        Fail(WithConnectionFault(RequestedText(QUrl::FullyEncoded) +
                                 QStringLiteral("the server did not reply with any data.")));
    else if (!m_answer.HeadRead())
        Fail(WithConnectionFault(RequestedText() + QStringLiteral("the server ended the connection before the "
                                                                  "header of its answer ended.")));
    else if (!m_answer.Whole())
        Fail(WithConnectionFault(BodyCutText()));
    Finish();
}

QString HttpGet::BodyCutText() const
{
    const qint64 announced = m_answer.AnnouncedLength();
    return QStringLiteral("The server failed to return the body of the file after %1 bytes (%2 remained). The header "
                          "returned was:")
               .arg(m_body.size())
               .arg(announced >= 0 ? qMax<qint64>(announced - m_body.size(), 0) : 0) +
           kCrLf + HeaderText();
}

QString HttpGet::WithConnectionFault(const QString& text) const
{
    if (m_connectionFault.isEmpty())
        return text;
    // The text ends with a sentence or, after a header, with a line end.
    return text + (text.endsWith(kCrLf) ? QString() : QStringLiteral(" ")) +
           QStringLiteral("The connection failed: %1.").arg(m_connectionFault);
}

QString HttpGet::TooLargeText() const
{
    return QStringLiteral("The server sent more than the %1 bytes allowed.").arg(m_request.maxBytes);
}

QString HttpGet::RequestedText(QUrl::ComponentFormattingOptions pathFormat) const
{
    return QStringLiteral("When the file '%1' on host '%2' was requested, ")
        .arg(m_url.path(pathFormat).mid(1), HostName());
}

QString HttpGet::HostName() const { return m_request.host.isEmpty() ? m_url.host() : m_request.host; }
