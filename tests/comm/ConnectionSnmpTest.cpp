// The connection's two SNMP sessions: opened with a TCP/IP port or an explicit
// address, reopened when a live value changes, closed with the ports.
#include "comm/SnmpValues.h"
#include "comm/clsSNMP.h"
#include "support/ConnectionFixture.h"
#include "support/SnmpAgent.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

class ConnectionSnmpTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        // As the program does once the settings are bound.
        connection->LoadAllSettings();
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    }

    QByteArray GetSysName()
    {
        QByteArray value;
        uint8_t type = 0;
        int32_t detail = 0;
        const int32_t result = connection->SNMPObject()->SNMPGet(
            connection->SNMPGetCommunityHandle(), QStringLiteral("1.3.6.1.2.1.1.5.0"), value, type, detail);
        return result == clsSNMP::ResultOk ? value : QByteArray("failed");
    }

    QTcpServer printer;
};

TEST_F(ConnectionSnmpTest, ATcpIpPortOpensBothSessionsToItsAddressUnlessSnmpIsOff)
{
    UsePort(QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.serverPort()), true);
    ASSERT_EQ(connection->QueryOpenPorts(true), clsCommuncation::OpenDone);
    EXPECT_TRUE(connection->SNMPIsConnected());
    EXPECT_EQ(connection->SNMPCurrentIP(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(connection->SNMPGetCommunity(), QStringLiteral("marlin"));
    EXPECT_EQ(connection->SNMPSetCommunity(), QStringLiteral("gumdrop"));

    connection->ClosePorts(true);
    EXPECT_FALSE(connection->SNMPIsConnected());
    EXPECT_EQ(connection->SNMPCurrentIP(), QString());

    connection->CommSettings->SNMPDisable = true;
    ASSERT_EQ(connection->QueryOpenPorts(true), clsCommuncation::OpenDone);
    EXPECT_FALSE(connection->SNMPIsConnected());
}

TEST_F(ConnectionSnmpTest, AnEmptyAddressWithoutATcpIpPortOpensNothing)
{
    connection->SNMPConnect(QString());
    EXPECT_NE(connection->SNMPObject(), nullptr);
    EXPECT_FALSE(connection->SNMPIsConnected());
    EXPECT_EQ(connection->SNMPGetCommunityHandle(), 0);
}

TEST_F(ConnectionSnmpTest, AnExplicitAddressHoldsUntilTheCloseAndLiveChangesReopenWithoutStoring)
{
    qvtest::SnmpAgent agent;
    const QString why = agent.Start();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    connection->SNMPConnect(agent.Address());
    ASSERT_TRUE(connection->SNMPIsConnected());
    EXPECT_EQ(connection->SNMPCurrentIP(), agent.Address());
    EXPECT_EQ(GetSysName(), "TestPrinter");

    connection->setSNMPGetCommunity(QStringLiteral("wrong"));
    connection->setSNMPTimeout(100);
    connection->setSNMPRetires(0);
    EXPECT_EQ(connection->SNMPCurrentIP(), agent.Address());
    EXPECT_EQ(GetSysName(), "failed");
    EXPECT_EQ(connection->CommSettings->GetCommunity(), QStringLiteral("marlin"));
    EXPECT_EQ(connection->CommSettings->SNMPTimeout(), 1000);

    connection->setSNMPGetCommunity(QStringLiteral("marlin"));
    EXPECT_EQ(GetSysName(), "TestPrinter");
}

TEST_F(ConnectionSnmpTest, PingOnAnyPortButTcpIpSendsNothing)
{
    int32_t limit = 250;
    QByteArray data("echo");
    EXPECT_EQ(connection->TCP_IP_Ping(limit, data), 0);
    EXPECT_EQ(limit, 250);
    EXPECT_EQ(data, "echo");
}

} // namespace
