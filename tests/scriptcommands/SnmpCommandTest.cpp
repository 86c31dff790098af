// The SNMP command run in scripts against an snmpd of the test's own: values
// read, set and walked, the live session values, and its faults.

#include "../script/SimpleRun.h"
#include "support/ConnectionFixture.h"
#include "support/SnmpAgent.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace script;

namespace {

class SnmpCommandTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        connection->LoadAllSettings();
        processor.setCommuncationsObject(connection.get());
        const QString why = agent.Start();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }

    // The script behind a command that points the sessions at the agent.
    ScriptRun RunOnAgent(const QString& script)
    {
        return RunSimple(processor, QStringLiteral("<SNMP IP '%1'>").arg(agent.Address()) + script);
    }

    qvtest::SnmpAgent agent;
    clsScriptProcessor processor;
};

TEST_F(SnmpCommandTest, GetDeliversTheValueAndStoresTypeResultAndStatus)
{
    const ScriptRun run = RunOnAgent(QStringLiteral("<DECLARE @t><DECLARE @r><DECLARE @s>"
                                                    "<SNMP GET '1.3.6.1.2.1.1.5.0' @t @r @s>|<@t>|<@r>|<@s>"
                                                    "<SNMP GET 'x.y' @t @r>|<@r>"));
    EXPECT_EQ(run.status, 0) << ErrorString(run.status).toStdString();
    EXPECT_EQ(run.bytes, QByteArray("TestPrinter|\x04|\x00|\x00|\x01", 19));
}

TEST_F(SnmpCommandTest, SetThenGetGivesTheNewValueWithTheTypeGivenOrOctetString)
{
    const ScriptRun run = RunOnAgent(QStringLiteral("<DECLARE @r><DECLARE @s>"
                                                    "<SNMP SET '1.3.6.1.2.1.1.6.0' 'Lab' 4 @r @s><@r><@s>"
                                                    "<SNMP GET '.1.3.6.1.2.1.1.6.0'>|"
                                                    "<SNMP SET '1.3.6.1.2.1.1.6.0' 'Bench 2'>"
                                                    "<SNMP GET '1.3.6.1.2.1.1.6.0'>"));
    EXPECT_EQ(run.status, 0) << ErrorString(run.status).toStdString();
    EXPECT_EQ(run.bytes, QByteArray("\x00\x00Lab|Bench 2", 13));
}

TEST_F(SnmpCommandTest, GetNextAdvancesItsVariableThroughTheTree)
{
    const ScriptRun run = RunOnAgent(QStringLiteral("<DECLARE @oid><SET @oid '1.3.6.1.2.1.1'><DECLARE @v>"
                                                    "<LOOP 5><SET @v (SNMP GETNEXT @oid)><@oid>,<ENDLOOP>"));
    EXPECT_EQ(run.status, 0) << ErrorString(run.status).toStdString();
    EXPECT_EQ(run.bytes, "1.3.6.1.2.1.1.1.0,1.3.6.1.2.1.1.2.0,1.3.6.1.2.1.1.3.0,1.3.6.1.2.1.1.4.0,"
                         "1.3.6.1.2.1.1.5.0,");
}

TEST_F(SnmpCommandTest, ReadyIpCommunitiesTimeoutAndRetriesAreTheLiveValues)
{
    const ScriptRun closed = RunSimple(processor, QStringLiteral("<SNMP READY>"));
    EXPECT_EQ(closed.bytes, QByteArray(1, '\0'));
    const ScriptRun run = RunOnAgent(QStringLiteral("<SNMP ready>|<SNMP IP>|<SNMP GETCOMMUNITY>|<SNMP SETCOMMUNITY>|"
                                                    "<SNMP TIMEOUT 300><SNMP TIMEOUT>|<SNMP RETRIES 2><SNMP RETRIES>|"
                                                    "<SNMP GETCOMMUNITY 'other'><SNMP GETCOMMUNITY>"));
    EXPECT_EQ(run.status, 0) << ErrorString(run.status).toStdString();
    EXPECT_EQ(run.bytes, "\xff\xff\xff\xff|" + agent.Address().toLatin1() + "|marlin|gumdrop|\x01\x2c|\x02|other");
    EXPECT_EQ(connection->CommSettings->GetCommunity(), QStringLiteral("marlin")) << "the settings stay";
    EXPECT_EQ(connection->SNMPTimeout(), 300);
}

TEST_F(SnmpCommandTest, AnAgentThatDoesNotAnswerIsAResultNotAFault)
{
    const QString silent = QStringLiteral("127.0.0.1:%1").arg(qvtest::SnmpAgent::FreeUdpPort());
    QElapsedTimer clock;
    clock.start();
    const ScriptRun run = RunSimple(processor, QStringLiteral("<SNMP IP '%1'><SNMP TIMEOUT 200><SNMP RETRIES 1>"
                                                              "<DECLARE @r><SNMP GET '1.3.6.1.2.1.1.5.0' @r @r><@r>")
                                                   .arg(silent));
    EXPECT_EQ(run.status, 0) << ErrorString(run.status).toStdString();
    EXPECT_EQ(run.bytes, QByteArray(1, '\x03'));
    EXPECT_LT(clock.elapsed(), 5000) << "two tries of 200 ms, with room for a loaded machine";
}

TEST_F(SnmpCommandTest, FaultsOfTheCommandEndTheRunAndMarkTheirElement)
{
    const struct {
        const char* script;
        int32_t status;
        const char* marked;
    } cases[] = {
        {"<SNMP \"GET\" '1.3.6.1.2.1.1.5.0'>", ErrWrongParameterType, "GET"},
        {"<SNMP WALK>", ErrInvalidConfigurationOption, "WALK"},
        {"<SNMP GET '1.3.6.1.2.1.1.5.0'>", ErrNotReady, "GET"},
        {"<SNMP SET '1.3.6.1.2.1.1.6.0' 'x'>", ErrNotReady, "SET"},
        {"<SNMP TIMEOUT 65536>", ErrAboveMaximum, "65536"},
        {"<SNMP RETRIES 256>", ErrAboveMaximum, "256"},
        {"<SNMP SETCOMMUNITY 'a b'>", ErrInvalidConfigurationOption, "a b"},
        {"<SNMP GETCOMMUNITY 'abcdefghijklmnopqrstuvwxyz0123456'>", ErrInvalidConfigurationOption,
         "abcdefghijklmnopqrstuvwxyz0123456"},
        {"<SNMP READY 1>", ErrTooManyParameters, nullptr},
    };
    for (const auto& c : cases) {
        const QString script = QString::fromLatin1(c.script);
        const ScriptRun run = RunSimple(processor, script);
        EXPECT_EQ(run.status, c.status) << c.script;
        if (c.marked != nullptr) {
            EXPECT_EQ(script.mid(processor.LastErrorLocation(), processor.LastErrorLength()),
                      QString::fromLatin1(c.marked))
                << c.script;
        }
    }
    EXPECT_EQ(connection->SNMPSetCommunity(), QStringLiteral("gumdrop"));

    const QString missing = QStringLiteral("<SNMP GET '1.3.6.1.2.1.1.5.0' @missing>");
    EXPECT_EQ(RunOnAgent(missing).status, ErrVariableNotDeclared);
}

} // namespace
