// The SNMP session object against an snmpd of the test's own, and the byte
// forms of identifiers and values.
#include "comm/SnmpValues.h"
#include "comm/clsSNMP.h"
#include "support/SnmpAgent.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

const QString kSysName = QStringLiteral("1.3.6.1.2.1.1.5.0");
const QString kSysLocation = QStringLiteral(".1.3.6.1.2.1.1.6.0");

class SnmpSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString why = m_agent.Start();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        m_read = Connect(QStringLiteral("marlin"));
        m_write = Connect(QStringLiteral("gumdrop"));
        ASSERT_NE(m_read, 0);
        ASSERT_NE(m_write, 0);
    }

    int32_t Connect(const QString& community)
    {
        int32_t code = -1;
        int32_t system = -1;
        return m_snmp.SNMPConnect(m_agent.Address(), community, 2000, 1, code, system);
    }

    qvtest::SnmpAgent m_agent;
    clsSNMP m_snmp;
    int32_t m_read = 0;
    int32_t m_write = 0;
};

TEST_F(SnmpSessionTest, GetGivesEachTypeInItsByteForm)
{
    struct Case {
        QString oid;
        uint8_t type;
        QByteArray value;
    };
    const Case cases[] = {
        {kSysName, snmpvalues::OctetString, "TestPrinter"},
        {QStringLiteral("1.3.6.1.2.1.1.7.0"), snmpvalues::Integer, QByteArray::fromHex("00000048")},
        {QStringLiteral("1.3.6.1.2.1.1.2.0"), snmpvalues::ObjectIdentifier, "1.3.6.1.4.1.8072.3.2.10"},
        {QStringLiteral("1.3.6.1.2.1.4.20.1.1.127.0.0.1"), snmpvalues::IpAddress, "127.0.0.1"},
    };
    for (const Case& c : cases) {
        QByteArray value("stale");
        uint8_t type = 0;
        int32_t detail = -1;
        EXPECT_EQ(m_snmp.SNMPGet(m_read, c.oid, value, type, detail), clsSNMP::ResultOk) << c.oid.toStdString();
        EXPECT_EQ(type, c.type) << c.oid.toStdString();
        EXPECT_EQ(value, c.value) << c.oid.toStdString();
        EXPECT_EQ(detail, 0);
    }
    QByteArray ticks;
    uint8_t type = 0;
    int32_t detail = 0;
    EXPECT_EQ(m_snmp.SNMPGet(m_read, QStringLiteral("1.3.6.1.2.1.1.3.0"), ticks, type, detail), clsSNMP::ResultOk);
    EXPECT_EQ(type, snmpvalues::TimeTicks);
    EXPECT_EQ(ticks.size(), 4);
}

TEST_F(SnmpSessionTest, SetThenGetGivesTheNewValueAndTheReadCommunityMayNotWrite)
{
    int32_t detail = -1;
    EXPECT_EQ(m_snmp.SNMPSet(m_write, kSysLocation, snmpvalues::OctetString, "Lab 4", detail), clsSNMP::ResultOk);
    QByteArray value;
    uint8_t type = 0;
    EXPECT_EQ(m_snmp.SNMPGet(m_read, kSysLocation, value, type, detail), clsSNMP::ResultOk);
    EXPECT_EQ(value, "Lab 4");

    EXPECT_EQ(m_snmp.SNMPSet(m_read, kSysLocation, snmpvalues::OctetString, "Nope", detail), clsSNMP::ResultAgentError);
    EXPECT_GT(detail, 0);
    EXPECT_EQ(m_snmp.SNMPGet(m_read, kSysLocation, value, type, detail), clsSNMP::ResultOk);
    EXPECT_EQ(value, "Lab 4");
}

TEST_F(SnmpSessionTest, GetNextWalksTheSystemGroupInOrderAndEndsWithAnAgentError)
{
    QString oid = QStringLiteral(".1.3.6.1.2.1.1");
    QStringList seen;
    QByteArray value;
    uint8_t type = 0;
    int32_t detail = 0;
    while (seen.size() < 200 &&
           m_snmp.SNMPGetNext(m_read, oid, value, clsSNMP::FormatNumeric, type, detail) == clsSNMP::ResultOk &&
           oid.startsWith(QStringLiteral("1.3.6.1.2.1.1.")))
        seen << oid;
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), QStringLiteral("1.3.6.1.2.1.1.1.0"));
    EXPECT_TRUE(seen.contains(kSysName));

    // Past the last variable the identifier stays as it was.
    QString beyond = QStringLiteral("1.3.6.2");
    EXPECT_EQ(m_snmp.SNMPGetNext(m_read, beyond, value, clsSNMP::FormatNumeric, type, detail),
              clsSNMP::ResultAgentError);
    EXPECT_EQ(beyond, QStringLiteral("1.3.6.2"));
    EXPECT_TRUE(value.isEmpty());
}

TEST_F(SnmpSessionTest, BadIdentifiersAndUnsendableTypesFailBeforeAnyTraffic)
{
    QByteArray value;
    uint8_t type = 0;
    int32_t detail = 0;
    for (const char* oid : {"x.y", "", "1", "1..3", "1.3.-6", "1.3.6 ", "1.3.4294967296", "+1.3", "1.3.6.1.", ".."})
        EXPECT_EQ(m_snmp.SNMPGet(m_read, QString::fromLatin1(oid), value, type, detail), clsSNMP::ResultBadOid) << oid;
    for (const uint8_t unsendable : {uint8_t(snmpvalues::ObjectIdentifier), uint8_t(snmpvalues::IpAddress),
                                     uint8_t(snmpvalues::Counter64), uint8_t(0x99)})
        EXPECT_EQ(m_snmp.SNMPSet(m_write, kSysLocation, unsendable, "1", detail), clsSNMP::ResultBuildFailed)
            << int(unsendable);
}

TEST_F(SnmpSessionTest, ClosingAHandleTwiceFailsTheSecondTime)
{
    int32_t system = 0;
    EXPECT_EQ(m_snmp.SNMPDisconnect(m_read, system), clsSNMP::ResultOk);
    EXPECT_EQ(m_snmp.SNMPDisconnect(m_read, system), clsSNMP::ResultRequestFailed);
    QByteArray value;
    uint8_t type = 0;
    int32_t detail = 0;
    EXPECT_EQ(m_snmp.SNMPGet(m_read, kSysName, value, type, detail), clsSNMP::ResultRequestFailed);
    EXPECT_EQ(m_snmp.SNMPGet(m_write, kSysName, value, type, detail), clsSNMP::ResultOk);
}

TEST(SnmpSession, AnAgentThatDoesNotAnswerFailsWithinItsTimeAndRetries)
{
    clsSNMP snmp;
    int32_t code = 0;
    int32_t system = 0;
    const auto address = QStringLiteral("127.0.0.1:%1").arg(qvtest::SnmpAgent::FreeUdpPort());
    const int32_t handle = snmp.SNMPConnect(address, QStringLiteral("marlin"), 200, 1, code, system);
    ASSERT_NE(handle, 0);
    QByteArray value;
    uint8_t type = 0;
    int32_t detail = 0;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(snmp.SNMPGet(handle, kSysName, value, type, detail), clsSNMP::ResultRequestFailed);
    // Two tries of 200 ms; the bound leaves room for a loaded machine.
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(SnmpSession, OnlyAHostAndAPortAreAnAgentAddress)
{
    clsSNMP snmp;
    for (const char* address : {"tcp:127.0.0.1", "unix:/tmp/x", "127.0.0.1:70000", "", "a b", "127.0.0.1:"}) {
        int32_t code = 0;
        int32_t system = 0;
        EXPECT_EQ(snmp.SNMPConnect(QString::fromLatin1(address), QStringLiteral("marlin"), 100, 0, code, system), 0)
            << address;
        EXPECT_EQ(code, clsSNMP::ResultRequestFailed);
    }
}

TEST(SnmpValues, NumbersIdentifiersAndAddressesHaveTheirByteForms)
{
    EXPECT_EQ(snmpvalues::NumberFromBytes(QByteArray::fromHex("05")), 5u);
    EXPECT_EQ(snmpvalues::NumberFromBytes(QByteArray::fromHex("00000100")), 256u);
    EXPECT_EQ(snmpvalues::NumberFromBytes(QByteArray::fromHex("0102030405")), 0x01020304u);
    EXPECT_EQ(snmpvalues::NumberFromBytes({}), 0u);
    EXPECT_EQ(snmpvalues::BytesFromCounter64(0x01020304, 0x05060708), QByteArray::fromHex("0506070801020304"));
    EXPECT_EQ(snmpvalues::IpAddressText(QByteArray::fromHex("0a000001")), "10.0.0.1");
    EXPECT_EQ(snmpvalues::IpAddressText(QByteArray::fromHex("fe800000000000000000000000000a01")),
              "FE80:0:0:0:0:0:0:A01");
    EXPECT_EQ(snmpvalues::IpAddressText(QByteArray::fromHex("0a0000")), "");
    EXPECT_EQ(snmpvalues::ParseOid(QStringLiteral(".1.3.6")), (std::vector<uint32_t>{1, 3, 6}));
    EXPECT_EQ(snmpvalues::ParseOid(QStringLiteral("1.3.4294967295")), (std::vector<uint32_t>{1, 3, 4294967295u}));
    EXPECT_FALSE(snmpvalues::ParseOid(QStringLiteral("1") + QStringLiteral(".1").repeated(128)));
    const std::vector<uint32_t> longOid(128, 4294967295u);
    EXPECT_EQ(snmpvalues::OidText(longOid).size(), snmpvalues::kMaxOidText);
}

} // namespace
