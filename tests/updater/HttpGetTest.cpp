#include "core/HttpGet.h"
#include "HttpResponder.h"

#include <QElapsedTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {
HttpGet::Request RequestFor(const QString& server, const QString& path, qint64 maxBytes = 1 << 20)
{
    HttpGet::Request request;
    request.server = server;
    request.path = path;
    request.host = QStringLiteral("norvale.example");
    request.userAgentLine = QStringLiteral("User-Agent: Quorvel Update/v1.0.0 Core Files/1.2");
    request.maxBytes = maxBytes;
    request.timeLimitMs = 5000;
    return request;
}
} // namespace

TEST(HttpGetTest, AGoodReplyGivesTheBodyAndTheRequestCarriesPathHostAndAgent)
{
    HttpResponder server;
    const QByteArray body("\x00\x01\xff package bytes", 17);
    server.Serve(QStringLiteral("/my%20list.xml"), body);
    HttpGet get;
    get.Run(RequestFor(server.Server(), QStringLiteral("my list.xml")));

    ASSERT_FALSE(get.Failed()) << get.FailureText().toStdString();
    EXPECT_EQ(get.Body(), body);
    ASSERT_EQ(server.requests.size(), 1);
    const QByteArray head = server.requests.front();
    EXPECT_TRUE(head.startsWith("GET /my%20list.xml HTTP/1.1\r\n")) << head.toStdString();
    EXPECT_TRUE(head.contains("\r\nHost: norvale.example\r\n")) << head.toStdString();
    EXPECT_TRUE(head.contains("\r\nUser-Agent: Quorvel Update/v1.0.0 Core Files/1.2\r\n")) << head.toStdString();
}

// The host and the agent come from the settings file and the system: a line
// break in either stays inside its own header line.
TEST(HttpGetTest, ALineBreakInTheHostOrTheAgentStartsNoHeaderLine)
{
    HttpResponder server;
    server.Serve(QStringLiteral("/list.xml"), QByteArray("<Quorvel/>"));
    HttpGet::Request request = RequestFor(server.Server(), QStringLiteral("list.xml"));
    request.host = QStringLiteral("norvale.example\r\nX-Host: 1");
    request.userAgentLine = QStringLiteral("User-Agent: Quorvel Core/1.0 pc\nX-Agent: 2");
    HttpGet get;
    get.Run(request);
    ASSERT_FALSE(get.Failed()) << get.FailureText().toStdString();
    ASSERT_EQ(server.requests.size(), 1);
    const QByteArray head = server.requests.front();
    EXPECT_TRUE(head.contains("\r\nHost: norvale.example  X-Host: 1\r\n")) << head.toStdString();
    EXPECT_TRUE(head.contains("\r\nUser-Agent: Quorvel Core/1.0 pc X-Agent: 2\r\n")) << head.toStdString();
}

TEST(HttpGetTest, AReplyWithoutLengthIsReadToItsEnd)
{
    HttpResponder server;
    server.Serve(QStringLiteral("/list.xml"), {200, "<Quorvel/>", HttpResponder::Behaviour::NoLength});
    HttpGet get;
    get.Run(RequestFor(server.Server(), QStringLiteral("list.xml")));
    ASSERT_FALSE(get.Failed()) << get.FailureText().toStdString();
    EXPECT_EQ(get.Body(), QByteArray("<Quorvel/>"));
}

// Only an orderly end of the connection ends a body without a length: a
// reset half way fails with its reason, however much had come.
TEST(HttpGetTest, ABodyWithoutLengthIsWholeOnlyWhenTheServerEndsTheConnectionInOrder)
{
    using B = HttpResponder::Behaviour;
    QByteArray body(100000, Qt::Uninitialized);
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char('a' + i % 26);
    const struct {
        B behaviour;
        bool failed;
        QString expected;
    } cases[] = {
        {B::NoLength, false, {}},
        {B::ResetMidBody, true,
         QStringLiteral("The server failed to return the body of the file after 50000 bytes (0 remained). The header "
                        "returned was:\r\n200 OK\r\nConnection: close\r\nThe connection failed: %1.")
             .arg(QString::fromLocal8Bit(std::strerror(ECONNRESET)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        HttpResponder server;
        server.Serve(QStringLiteral("/f.bin"), {200, body, c.behaviour});
        HttpGet get;
        get.Run(RequestFor(server.Server(), QStringLiteral("f.bin")));
        EXPECT_EQ(get.Failed(), c.failed);
        EXPECT_EQ(get.FailureText().toStdString(), c.expected.toStdString());
        const QByteArray expectedBody = c.failed ? QByteArray() : body;
        EXPECT_EQ(get.Body().size(), expectedBody.size());
        EXPECT_TRUE(get.Body() == expectedBody);
    }
}

// Every way a transfer fails ends in a text for the user and no body.
TEST(HttpGetTest, FailedTransfersAreReportedWithTheirReason)
{
    using B = HttpResponder::Behaviour;
    struct Case {
        const char* name;
        HttpResponder::Reply reply;
        qint64 maxBytes;
        int timeLimitMs;
        const char* expected;
    };
    const QByteArray part(1200, 'x');
    const Case cases[] = {
        {"missing file", {404, "gone", B::Normal}, 1 << 20, 5000, "The server returned: \r\n404 Not Found\r\n"},
        {"closed without reply",
         {200, {}, B::CloseAtOnce},
         1 << 20,
         5000,
         "When the file 'f%20x.bin' on host 'norvale.example' was requested, the server did not reply with any data."},
        {"body cut short",
         {200, part, B::Truncated, 4000},
         1 << 20,
         5000,
         "The server failed to return the body of the file after 1200 bytes (2800 remained). The header returned "
         "was:\r\n200 OK\r\n"},
        {"redirect loop",
         {200, {}, B::RedirectToSelf},
         1 << 20,
         5000,
         "The server redirected the request more than 5 times."},
        {"enormous announced size",
         {200, "abc", B::Normal, 1099511627776},
         1 << 20,
         5000,
         "The server announced a file of 1099511627776 bytes, more than the 1048576 bytes allowed."},
        {"more than allowed without length",
         {200, QByteArray(5000, 'y'), B::NoLength},
         4096,
         5000,
         "The server sent more than the 4096 bytes allowed."},
        {"silent server",
         {200, {}, B::Silent},
         1 << 20,
         300,
         "When the file 'f x.bin' on host 'norvale.example' was requested, the server did not answer within 0.3 "
         "seconds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponder server;
        server.Serve(QStringLiteral("/f%20x.bin"), c.reply);
        HttpGet::Request request = RequestFor(server.Server(), QStringLiteral("f x.bin"), c.maxBytes);
        request.timeLimitMs = c.timeLimitMs;
        HttpGet get;
        get.Run(request);
        EXPECT_TRUE(get.Failed());
        EXPECT_TRUE(get.FailureText().startsWith(QString::fromUtf8(c.expected))) << get.FailureText().toStdString();
        EXPECT_TRUE(get.Body().isEmpty());
    }
}

// A server that answers too slowly is told from one that does not answer at
// all, and neither is given up before the time the sentence names.
TEST(HttpGetTest, AnAnswerWhoseHeaderNeverEndsIsToldFromNoAnswer)
{
    using B = HttpResponder::Behaviour;
    const struct {
        B behaviour;
        const char* expected;
    } cases[] = {
        {B::Silent, "When the file 'list.xml' on host 'norvale.example' was requested, the server did not answer "
                    "within 0.5 seconds."},
        {B::EndlessHead, "When the file 'list.xml' on host 'norvale.example' was requested, the server began to "
                         "answer, but the header of its answer did not end within 0.5 seconds."},
    };
    for (const auto& c : cases) {
        HttpResponder server;
        server.Serve(QStringLiteral("/list.xml"), {200, {}, c.behaviour, -1, 20});
        HttpGet::Request request = RequestFor(server.Server(), QStringLiteral("list.xml"));
        request.timeLimitMs = 500;
        QElapsedTimer clock;
        clock.start();
        HttpGet get;
        get.Run(request);
        EXPECT_EQ(get.FailureText().toStdString(), c.expected);
        EXPECT_GE(clock.elapsed(), request.timeLimitMs) << c.expected;
    }
}

// The failure names the server and the system's reason, which tells a port
// nobody listens on from a name nobody knows or a network out of reach.
TEST(HttpGetTest, AServerThatIsNotThereFailsToConnectWithItsReason)
{
    const QString server = ClosedServer();
    HttpGet get;
    get.Run(RequestFor(server, QStringLiteral("list.xml")));
    EXPECT_TRUE(get.Failed());
    EXPECT_EQ(get.FailureText(), QStringLiteral("The connection to the server %1 failed to open: Connection refused.")
                                     .arg(QUrl(server).authority()));
}

TEST(HttpGetTest, AServerNameWithoutSchemeIsReachedOverHttps)
{
    EXPECT_EQ(HttpGet::RequestUrl(QStringLiteral("updates.norvale.example"), QStringLiteral("dir/a b.xml")).toEncoded(),
              QByteArray("https://updates.norvale.example/dir/a%20b.xml"));
    EXPECT_EQ(HttpGet::RequestUrl(QStringLiteral("http://127.0.0.1:8080/"), QStringLiteral("a.xml")).toEncoded(),
              QByteArray("http://127.0.0.1:8080/a.xml"));
}
