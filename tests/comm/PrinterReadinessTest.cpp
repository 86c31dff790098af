// Whether a network printer can take data: its echo answers, and where this
// user may not send echo requests, its TCP connection does.

#include "comm/mdlNetwork.h"
#include "platform/IcmpEcho.h"
#include "support/ConnectionFixture.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>

TEST(PrinterReadinessTest, TheEchoDecidesUnlessItCannotBeTried)
{
    const struct {
        int32_t ping;
        bool connectionUp;
        bool ready;
    } cases[] = {
        {mdlNetwork::PingSuccess, false, true},           {mdlNetwork::IpReqTimedOut, true, false},
        {mdlNetwork::IpDestHostUnreachable, true, false}, {mdlNetwork::PingNotPermitted, true, true},
        {mdlNetwork::PingNotPermitted, false, false},     {mdlNetwork::PingBadAddress, true, true},
        {mdlNetwork::PingBadAddress, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mdlNetwork::PrinterAnswers(c.ping, c.connectionUp), c.ready) << c.ping << " " << c.connectionUp;
}

class NetworkReadinessTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    }
    void Connect(const QString& host)
    {
        UsePort(QStringLiteral("TCP/IP:%1:%2").arg(host).arg(printer.serverPort()), true);
        ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    }
    QTcpServer printer;
};

TEST_F(NetworkReadinessTest, AConnectedPrinterIsReadyWhetherOrNotEchoesAreAllowed)
{
    Connect(QStringLiteral("127.0.0.1"));
    bool notTestable = true;
    EXPECT_TRUE(connection->ReadyToWrite(notTestable));
    EXPECT_FALSE(notTestable);
    EXPECT_TRUE(connection->WaitForReady(3000));
}

TEST_F(NetworkReadinessTest, TheEchoOfTheLoopbackPrinterAnswers)
{
    const platform::IcmpEchoResult echo =
        platform::SendIcmpEcho(QHostAddress(QHostAddress::LocalHost).toIPv4Address(), QByteArray(32, ' '), 1000);
    if (echo.outcome == platform::IcmpEchoResult::Outcome::NotPermitted)
        GTEST_SKIP() << "this user may not send ICMP echo requests (net.ipv4.ping_group_range)";
    EXPECT_EQ(echo.outcome, platform::IcmpEchoResult::Outcome::Reply);
    mdlNetwork::EchoReply reply;
    const int32_t ping = mdlNetwork::PingAddress(QStringLiteral("127.0.0.1"), QByteArray(32, ' '), reply, 250);
    EXPECT_TRUE(mdlNetwork::PrinterAnswers(ping, false)) << "the echo alone says the printer is there";
}
