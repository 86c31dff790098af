#include "HttpResponder.h"
#include "PrivateCertificates.h"
#include "core/HttpGet.h"

#include <QFile>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#ifdef QV_SANITIZED_BUILD
#include <sanitizer/allocator_interface.h>
#endif

namespace {

HttpGet::Request RequestFor(const QString& server, qint64 maxBytes)
{
    HttpGet::Request request;
    request.server = server;
    request.path = QStringLiteral("file");
    request.userAgentLine = QStringLiteral("User-Agent: Quorvel Update/v1.0.0 Core Files/1.2");
    request.maxBytes = maxBytes;
    request.timeLimitMs = 20000;
    request.deadlineMs = 60000;
    return request;
}

#ifndef QV_SANITIZED_BUILD
// Starts counting the process's peak resident memory anew; false where Linux does not let it.
bool ResetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The peak resident memory since the last reset, in bytes.
qint64 PeakResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}
#endif

// How far the process's memory rose above its level before while work ran; -1
// where this system does not tell.
qint64 MemoryGrowthDuring(const std::function<void()>& work)
{
#ifdef QV_SANITIZED_BUILD
    // The address sanitizer holds freed blocks back to catch late uses, hundreds
    // of megabytes that the resident peak would count: the program's own live
    // allocations are sampled instead, on each turn of the event loop.
    const auto allocated = [] { return qint64(__sanitizer_get_current_allocated_bytes()); };
    const qint64 before = allocated();
    qint64 peak = before;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, allocated()); });
    sampler.start(1);
    work();
    return std::max(peak, allocated()) - before;
#else
    if (!ResetPeakResident())
        return -1;
    const qint64 before = PeakResident();
    work();
    const qint64 peak = PeakResident();
    return before < 0 || peak < 0 ? -1 : peak - before;
#endif
}

// The server on a thread of its own, so that it sends as fast as the client can take.
class ServerThread {
public:
    ServerThread(const QSslConfiguration& tls, const QString& path, const HttpResponder::Reply& reply)
    {
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_anchor,
            [&] {
                m_server = new HttpResponder(tls);
                m_server->Serve(path, reply);
                m_address = m_server->Server();
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread()
    {
        QMetaObject::invokeMethod(
            &m_anchor, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    const QString& Address() const { return m_address; }

private:
    QThread m_thread;
    QObject m_anchor;
    HttpResponder* m_server = nullptr;
    QString m_address;
};

class HttpsGetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qvtest::Certificates())
            GTEST_SKIP() << "the openssl tool is missing: no private certificates can be made";
        trust = std::make_unique<qvtest::TrustPrivateAuthority>(qvtest::Certificates()->authority);
    }

    static QSslConfiguration Trusted() { return qvtest::ServerConfiguration(qvtest::Certificates()->trusted); }

    std::unique_ptr<qvtest::TrustPrivateAuthority> trust;
};

} // namespace

TEST_F(HttpsGetTest, AServerWithACertificateOfTheTrustedAuthorityIsReadAndNamedInTheRequest)
{
    HttpResponder server(Trusted());
    server.Serve(QStringLiteral("/file"), QByteArray("package bytes"));
    HttpGet get;
    get.Run(RequestFor(server.Server(), 1 << 20));
    ASSERT_FALSE(get.Failed()) << get.FailureText().toStdString();
    EXPECT_EQ(get.Body(), QByteArray("package bytes"));
    ASSERT_EQ(server.requests.size(), 1);
    const QByteArray expectedHost = "\r\nHost: " + server.Server().mid(8).toUtf8() + "\r\n";
    EXPECT_TRUE(server.requests.front().contains(expectedHost)) << server.requests.front().toStdString();
}

TEST_F(HttpsGetTest, ACertificateNoTrustedAuthoritySignedIsRefusedAndNamedSo)
{
    HttpResponder server(qvtest::ServerConfiguration(qvtest::Certificates()->untrusted));
    server.Serve(QStringLiteral("/file"), QByteArray("package bytes"));
    HttpGet get;
    get.Run(RequestFor(server.Server(), 1 << 20));
    ASSERT_TRUE(get.Failed());
    EXPECT_TRUE(get.Body().isEmpty());
    EXPECT_TRUE(get.FailureText().startsWith(QStringLiteral("The server localhost was refused because its "
                                                            "certificate could not be trusted: ")))
        << get.FailureText().toStdString();
    EXPECT_TRUE(server.requests.isEmpty()) << "nothing was asked of a server that could not be trusted";
}

// The connection under the encryption tells an orderly end from a reset just the same.
TEST_F(HttpsGetTest, ABodyWithoutLengthIsWholeOnlyWhenTheServerEndsTheConnectionInOrder)
{
    const QByteArray body(100000, 'b');
    for (const auto behaviour : {HttpResponder::Behaviour::NoLength, HttpResponder::Behaviour::ResetMidBody}) {
        const bool reset = behaviour == HttpResponder::Behaviour::ResetMidBody;
        SCOPED_TRACE(reset ? "reset half way" : "ended in order");
        HttpResponder server(Trusted());
        server.Serve(QStringLiteral("/file"), {200, body, behaviour});
        HttpGet get;
        get.Run(RequestFor(server.Server(), 1 << 20));
        EXPECT_EQ(get.Failed(), reset);
        EXPECT_EQ(get.Body().size(), reset ? 0 : body.size());
        EXPECT_EQ(get.FailureText().startsWith(QStringLiteral("The server failed to return the body of the file after "
                                                              "50000 bytes (0 remained).")) &&
                      get.FailureText().endsWith(QStringLiteral("The connection failed: %1.")
                                                     .arg(QString::fromLocal8Bit(std::strerror(ECONNRESET)))),
                  reset)
            << get.FailureText().toStdString();
    }
}

TEST_F(HttpsGetTest, AnEndlessBodyEndsAtTheLimitWithoutTheMemoryGrowingPastIt)
{
    constexpr qint64 kLimit = 64 * 1024 * 1024;
    ServerThread server(Trusted(), QStringLiteral("/file"), {200, {}, HttpResponder::Behaviour::Endless});
    HttpGet get;
    HttpGet::Request request = RequestFor(server.Address(), kLimit);
    // 64 MiB through TLS can take a minute under the sanitizers on a loaded machine.
    request.deadlineMs = 300000;
    const qint64 growth = MemoryGrowthDuring([&] { get.Run(request); });
    ASSERT_TRUE(get.Failed());
    EXPECT_EQ(get.FailureText(), QStringLiteral("The server sent more than the 67108864 bytes allowed."));
    EXPECT_TRUE(get.Body().isEmpty());
    if (growth < 0)
        GTEST_SKIP() << "this system does not report the peak resident memory";
    // The body up to the limit, held twice at most while its buffer grows, and a margin for the reply's own
    // buffers; nothing that grows with the stream.
    EXPECT_LT(growth, 2 * kLimit + 48 * 1024 * 1024) << "peak grew by " << growth << " bytes";
}

TEST_F(HttpsGetTest, ATricklingBodyEndsAtTheDeadlineThoughItNeverStops)
{
    HttpResponder server(Trusted());
    HttpResponder::Reply reply{200, QByteArray(100000, 't'), HttpResponder::Behaviour::Trickle};
    reply.trickleIntervalMs = 50;
    server.Serve(QStringLiteral("/file"), reply);
    HttpGet::Request request = RequestFor(server.Server(), 1 << 20);
    // Each byte arrives well within the limit on progress; only the whole transfer's deadline ends it.
    request.timeLimitMs = 5000;
    request.deadlineMs = 1000;
    HttpGet get;
    get.Run(request);
    ASSERT_TRUE(get.Failed());
    EXPECT_TRUE(get.FailureText().endsWith(QStringLiteral("the transfer did not end within 1 seconds.")))
        << get.FailureText().toStdString();
    EXPECT_FALSE(get.Cancelled());
}
