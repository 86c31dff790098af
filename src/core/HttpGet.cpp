#include "HttpGet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>

#include <new>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// A redirect chain longer than this is taken for a loop.
constexpr int kMaxRedirects = 5;

bool IsConnectionFailure(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return true;
    default:
        return false;
    }
}
} // namespace

HttpGet::HttpGet(QObject* parent)
    : QObject(parent),
      m_network(std::make_unique<QNetworkAccessManager>()),
      m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, &HttpGet::OnDeadline);
}

HttpGet::~HttpGet()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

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
    if (m_reply)
        Abort();
    m_request = request;
    m_body.clear();
    m_failureText.clear();
    m_announced = -1;
    m_failed = false;
    m_refused = false;
    m_cancelled = false;
    m_certificateErrors.clear();

    QNetworkRequest get(RequestUrl(request.server, request.path));
    const QString agent = request.userAgentLine.section(QStringLiteral(": "), 1);
    get.setRawHeader("User-Agent", agent.toUtf8());
    if (!request.host.isEmpty())
        get.setRawHeader("Host", request.host.toUtf8());
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    get.setMaximumRedirectsAllowed(kMaxRedirects);
    get.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    get.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // 0 would switch the limit off: a server that never answers must still end the transfer.
    get.setTransferTimeout(qMax(1, request.timeLimitMs));

    m_reply = m_network->get(get);
    // Unbounded, the reply takes in whatever the server sends, however fast, before the count is looked at.
    m_reply->setReadBufferSize(kReadBufferBytes);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpGet::OnReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpGet::OnFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpGet::OnProgress);
    connect(m_reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
        for (const QSslError& error : errors)
            m_certificateErrors.append(error.errorString());
    });
    if (request.deadlineMs > 0)
        m_deadline->start(request.deadlineMs);
}

void HttpGet::Run(const Request& request)
{
    QEventLoop loop;
    connect(this, &HttpGet::Finished, &loop, &QEventLoop::quit);
    Start(request);
    if (m_reply)
        loop.exec();
}

void HttpGet::Abort()
{
    if (!m_reply)
        return;
    if (!m_failed)
        m_cancelled = true;
    Stop(QStringLiteral("The transfer was cancelled."));
}

void HttpGet::Stop(const QString& text)
{
    Fail(text);
    m_deadline->stop();
    if (m_reply)
        m_reply->abort();
}

void HttpGet::OnDeadline()
{
    Stop(QStringLiteral("When the file '%1' on host '%2' was requested, the transfer did not end within %3 seconds.")
             .arg(m_reply->url().path().mid(1), HostName())
             .arg(m_request.deadlineMs / 1000.0));
}

void HttpGet::OnProgress(qint64 received, qint64 total)
{
    // Counted as the bytes arrive, before they are read: what passes the limit is never kept.
    if (received > m_request.maxBytes) {
        Stop(TooLargeText());
        return;
    }
    emit Progress(received, total);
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
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    QString text = QString::number(status) + QLatin1Char(' ') + reason + kCrLf;
    for (const QNetworkReply::RawHeaderPair& pair : m_reply->rawHeaderPairs())
        text += QString::fromLatin1(pair.first) + QStringLiteral(": ") + QString::fromLatin1(pair.second) + kCrLf;
    return text;
}

void HttpGet::OnReadyRead()
{
    // Nothing may leave a slot through the toolkit: a body the memory cannot
    // hold ends the transfer like any other failure.
    try {
        TakeArrived();
    } catch (const std::bad_alloc&) {
        Stop(QStringLiteral("When the file '%1' on host '%2' was requested, the program ran out of memory while "
                            "receiving it.")
                 .arg(m_reply->url().path().mid(1), HostName()));
    }
}

void HttpGet::TakeArrived()
{
    if (m_failed || !m_reply->isOpen())
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200) {
        FailWithStatus();
        m_reply->abort();
        return;
    }
    if (m_announced < 0 && m_reply->hasRawHeader("Content-Length")) {
        bool ok = false;
        m_announced = m_reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
        if (!ok || m_announced < 0 || m_announced > m_request.maxBytes) {
            Stop(QStringLiteral("The server announced a file of %1 bytes, more than the %2 bytes allowed.")
                     .arg(QString::fromLatin1(m_reply->rawHeader("Content-Length").trimmed()))
                     .arg(m_request.maxBytes));
            return;
        }
        m_body.reserve(m_announced);
    }
    // One byte past the limit is enough to know the body is too large.
    const qint64 room = m_request.maxBytes - m_body.size() + 1;
    const QByteArray piece = m_reply->read(qMin(m_reply->bytesAvailable(), room));
    if (m_body.size() + piece.size() > m_request.maxBytes) {
        Stop(TooLargeText());
        return;
    }
    m_body += piece;
}

QString HttpGet::TooLargeText() const
{
    return QStringLiteral("The server sent more than the %1 bytes allowed.").arg(m_request.maxBytes);
}

QString HttpGet::HostName() const { return m_request.host.isEmpty() ? m_reply->url().host() : m_request.host; }

void HttpGet::OnFinished()
{
    QNetworkReply* reply = m_reply;
    m_deadline->stop();
    const QNetworkReply::NetworkError error = reply->error();
    // A redirect that is not followed ends with the redirect's own status.
    if (error == QNetworkReply::TooManyRedirectsError)
        Fail(QStringLiteral("The server redirected the request more than %1 times.").arg(kMaxRedirects));
    else if (error == QNetworkReply::InsecureRedirectError)
        Fail(QStringLiteral("The server redirected the request to a less secure address."));
    else if (error == QNetworkReply::SslHandshakeFailedError)
        Fail(QStringLiteral("The server %1 was refused because its certificate could not be trusted: %2")
                 .arg(reply->url().host(), m_certificateErrors.isEmpty()
                                               ? reply->errorString()
                                               : m_certificateErrors.join(QStringLiteral(" "))));
    OnReadyRead();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (m_failed) {
        // Already told why.
    } else if (status.isValid() && status.toInt() != 200) {
        FailWithStatus();
    } else if (IsConnectionFailure(error)) {
        // A refused port, a name nobody knows and a network out of reach each
        // want their own remedy: the system's reason names which.
        Fail(QStringLiteral("The connection to the server %1 failed to open: %2.")
                 .arg(reply->url().authority(), reply->errorString()));
    } else if (!status.isValid()) {
        Fail(error == QNetworkReply::OperationCanceledError
                 ? QStringLiteral("When the file '%1' on host '%2' was requested, the server did not answer within "
                                  "%3 seconds.")
                       .arg(reply->url().path().mid(1), HostName())
                       .arg(m_request.timeLimitMs / 1000.0)
                 : QStringLiteral("When the file '%1' on host '%2' was requested, the server did not reply with any "
                                  "data.")
                       .arg(reply->url().path(QUrl::FullyEncoded).mid(1), HostName()));
    } else if (error != QNetworkReply::NoError || (m_announced >= 0 && m_body.size() != m_announced)) {
        const qint64 missing = m_announced >= 0 ? m_announced - m_body.size() : 0;
        Fail(QStringLiteral("The server failed to return the body of the file after %1 bytes (%2 remained). The "
                            "header returned was:")
                 .arg(m_body.size())
                 .arg(qMax<qint64>(missing, 0)) +
             kCrLf + HeaderText());
    }
    m_reply = nullptr;
    reply->deleteLater();
    emit Finished();
}
