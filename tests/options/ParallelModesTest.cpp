// The parallel mode boxes as negotiation masks, and the negotiation test on a
// parallel port whose printer the test scripts.

#include "options/ParallelModeRules.h"

#include "../comm/ScriptedPortIO.h"
#include "comm/clsCommuncationSettings.h"
#include "platform/ParallelModes.h"
#include "support/ConnectionFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace ParallelModeRules;
using platform::ParallelModeMasks;

TEST(ParallelModeRulesTest, EachBoxSetsAndClearsItsBitsInItsOwnMasks)
{
    struct Case {
        Box box;
        bool ticked;
        Masks before;
        Masks after;
    };
    const QList<Case> cases{
        {Centronics, true, {4, 0}, {4, 1}},     {IeeeCompatibility, true, {4, 1}, {4, 3}},
        {Centronics, false, {4, 3}, {4, 2}},    {Nibble, false, {4, 1}, {0, 1}},
        {ChannelNibble, true, {4, 1}, {12, 1}}, {Byte, true, {0, 1}, {16, 1}},
        {Epp, true, {4, 1}, {0x64, 0x61}},      {Epp, false, {0x64, 0x63}, {4, 3}},
        {Ecp, true, {0, 0}, {0x780, 0x780}},    {Ecp, false, {0x784, 0x781}, {4, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ticked(c.box, c.ticked, c.before), c.after) << c.box << " " << c.ticked;
        EXPECT_EQ(Shows(c.box, c.after), c.ticked) << c.box;
    }
    EXPECT_FALSE(Shows(Nibble, {0, 0x7FF})) << "a read box looks at the read mask only";
    EXPECT_FALSE(Shows(Centronics, {0x7FF, 0}));
}

TEST(ParallelModeRulesTest, AGroupAskedInPartIsAskedWholeInBothMasks)
{
    EXPECT_EQ(Widened({0x0100, 1}), (Masks{0x0780, 0x0781}));
    EXPECT_EQ(Widened({0x0024, 1}), (Masks{0x0064, 0x0061}));
    EXPECT_EQ(Widened({4, 1}), (Masks{4, 1})) << "masks without a group stay as they are";
}

// A parallel printer that takes the wanted modes it supports.
class NegotiationTest : public ConnectionFixture {
protected:
    std::unique_ptr<platform::PortIOInterface> MakePortIO() override
    {
        auto io = std::make_unique<ScriptedPortIO>();
        port = io.get();
        port->answerRequest = [this](int32_t code, int32_t, const QByteArray& input) {
            if (code == platform::ParallelRequest::Negotiate) {
                const ParallelModeMasks asked = ParallelModeMasks::FromBytes(input).value_or(ParallelModeMasks{});
                current = {uint16_t(asked.read & supportedRead), uint16_t(asked.write & supportedWrite)};
                return current.ToBytes();
            }
            return code == platform::ParallelRequest::GetMode ? current.ToBytes() : QByteArray();
        };
        return io;
    }
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        connection->CommSettings->PollEnabled = false;
        UsePort(QStringLiteral("LPT1:"), true);
    }

    QStringList Test()
    {
        QStringList shown;
        TestNegotiation(*connection, [&shown](const QString& text) { shown << text; });
        return shown;
    }

    ScriptedPortIO* port = nullptr;
    uint16_t supportedRead = platform::ParallelMode::Nibble;
    uint16_t supportedWrite = platform::ParallelMode::Centronics;
    ParallelModeMasks current;
};

const QString kNegotiating = QStringLiteral("Quorvel is negotiating the parallel connection...");

TEST_F(NegotiationTest, OpensTheClosedPortWithTheMasksAndLeavesAnOpenOneThatIsInAWantedMode)
{
    EXPECT_EQ(Test(), (QStringList{kNegotiating, QStringLiteral("Negation Successful. Write Mode:Centronics Read "
                                                                "Mode:Nibble Mode")}));
    EXPECT_TRUE(connection->bolPortIsOpen);
    const int opened = port->opened;
    EXPECT_EQ(Test(), (QStringList{kNegotiating, QStringLiteral("Current Negotiation is OK. Write Mode:Centronics "
                                                                "Read Mode:Nibble Mode")}));
    EXPECT_EQ(port->opened, opened) << "a port in a wanted mode is not reopened";
}

TEST_F(NegotiationTest, ClosesThePortWhenNoWantedModeIsGrantedEvenWhileTheRuleWouldRefuseIt)
{
    connection->CommSettings->ForceParNeg = true;
    supportedRead = 0;
    const QString before = SettingsFileText();
    EXPECT_EQ(Test(),
              (QStringList{kNegotiating, QStringLiteral("Quorvel could not negotiate the desired connection.")}));
    EXPECT_EQ(port->opened, 1) << "the open is not refused during the test";
    EXPECT_FALSE(connection->bolPortIsOpen);
    EXPECT_TRUE(connection->CommSettings->ForceParNeg());
    EXPECT_EQ(SettingsFileText(), before) << "the test stores nothing, not even for a moment";

    answers = {platform::vbCancel};
    EXPECT_EQ(connection->QueryOpenPorts(true), clsCommuncation::OpenFailed) << "outside the test the rule holds";
}

TEST_F(NegotiationTest, SaysThePortIsClosedWhenItCannotBeOpened)
{
    port->opens = false;
    EXPECT_EQ(Test(),
              (QStringList{kNegotiating, QStringLiteral("Quorvel didn't try to negotiate, the port is closed.")}));
    connection->CommSettings->LeavePortsOpen = false;
    port->opens = true;
    EXPECT_EQ(Test().last(), QStringLiteral("Quorvel didn't try to negotiate, the port is closed."))
        << "ports not left open are not opened for the test";
}

} // namespace
