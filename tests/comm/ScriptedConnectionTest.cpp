// The write, read and incoming-data paths against a printer the test scripts.

#include "JumpingClock.h"
#include "ScriptedPortIO.h"
#include "platform/ParallelModes.h"
#include "support/ConnectionFixture.h"

#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "support/RecordingDisplay.h"

#include <QTimer>

class ScriptedConnectionTest : public ConnectionFixture {
protected:
    std::unique_ptr<platform::PortIOInterface> MakePortIO() override
    {
        auto io = std::make_unique<ScriptedPortIO>();
        port = io.get();
        return io;
    }
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        connection->objWaitDisplay = &display;
        QObject::connect(connection.get(), &clsCommuncation::DataPost,
                         [this](const QByteArray& data, int32_t length, const QString& caption) {
                             posts.append({data.left(length), caption});
                         });
    }

    JumpingClock clock;
    ScriptedPortIO* port = nullptr;
    RecordingDisplay display;
    QList<std::pair<QByteArray, QString>> posts;
};

TEST_F(ScriptedConnectionTest, ParallelStatusAsksWithTheTextOfTheFirstBitAfterOneSilentReconnect)
{
    const struct {
        int32_t bits;
        const char* text;
    } cases[] = {
        {32 | 4, "The printer port is reporting that a printer is not connected."},
        {64, "The printer port is reporting that the printer is busy."},
        {16 | 8, "The printer port is reporting that the printer power is off."},
        {4, "The printer port is reporting that the printer is out of paper."},
        {8, "The printer port is reporting that the printer is offline."},
    };
    UsePort(QStringLiteral("LPT1:"), true);
    connection->CommSettings->PollEnabled = false;
    for (const auto& c : cases) {
        port->parallelLineState = c.bits;
        asked.clear();
        answers = {platform::vbIgnore};
        const int opened = port->opened;
        connection->ResetCancelPrint();
        EXPECT_EQ(connection->WriteDataByt("data", 4, false, true), 1) << c.bits;
        ASSERT_EQ(asked.size(), 1) << c.bits;
        EXPECT_EQ(asked.at(0).text, QString::fromLatin1(c.text));
        EXPECT_EQ(asked.at(0).title, QStringLiteral("Quorvel - Printer Status Error"));
        EXPECT_EQ(asked.at(0).buttons, platform::MsgButtons::AbortRetryIgnore);
        EXPECT_GE(port->opened - opened, 2) << "a silent reconnect, then the reopen after Ignore";
        EXPECT_FALSE(connection->CancelPrint()) << "Ignore skips the block only";
    }
    EXPECT_TRUE(port->sent.isEmpty());

    port->parallelLineState = 64;
    answers = {platform::vbAbort};
    EXPECT_EQ(connection->WriteDataByt("data", 4, false, true), 1);
    EXPECT_TRUE(connection->CancelPrint());

    port->parallelLineState = 0;
    connection->ResetCancelPrint();
    EXPECT_EQ(connection->WriteDataByt("data", 4, false, true), 0);
    EXPECT_EQ(port->sent, QByteArray("data"));
}

TEST_F(ScriptedConnectionTest, OwnSerialHandshakeWaitsForClearToSendAndResendsARefusedByte)
{
    connection->CommSettings->Handshaking = QStringLiteral("Hardware (Quorvel)");
    UsePort(QStringLiteral("COM1:"), true);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);

    // The printer refuses the third byte and drops clear-to-send for a while.
    int calls = 0;
    port->takeByte = [&](uint8_t) {
        if (++calls == 3) {
            port->serialLineState = 0;
            QTimer::singleShot(30, [this] { port->serialLineState = platform::PortIOInterface::SerialClearToSend; });
            return 0;
        }
        return 1;
    };
    EXPECT_EQ(connection->WriteDataByt("ABCDEF", 6, false, false), 0);
    EXPECT_EQ(port->sent, QByteArray("ABCDEF"));
    EXPECT_TRUE(display.handshakeTicks.contains(true));
    EXPECT_FALSE(display.handshakeTicks.last()) << "the indicator is cleared when the wait ends";

    port->serialLineState = 0;
    port->takeByte = nullptr;
    QTimer::singleShot(20, [this] { connection->RequestCancelPrint(); });
    EXPECT_EQ(connection->WriteDataByt("XY", 2, false, false), 1) << "a cancel ends the wait";
}

TEST_F(ScriptedConnectionTest, ShortWritesAskAndRetryTheRest)
{
    UsePort(QStringLiteral("COM1:"), true);
    connection->CommSettings->Handshaking = QStringLiteral("None");
    int writes = 0;
    port->takeBytes = [&](const QByteArray& data) { return ++writes == 1 ? 40 : int32_t(data.size()); };
    answers = {platform::vbRetry};
    const QByteArray block(100, 'z');
    EXPECT_EQ(connection->WriteDataByt(block, 100, false, true), 0);
    EXPECT_EQ(port->sent, block);
    EXPECT_EQ(connection->BytesWritten, 100);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.at(0).text.startsWith(QStringLiteral("The system failed to write data")));
}

TEST_F(ScriptedConnectionTest, RepliesByCountEndTextAndLengthPrefix)
{
    UsePort(QStringLiteral("COM1:"), true);
    connection->CommSettings->PollEnabled = false;
    connection->CommSettings->SerialReadTimeoutBase = 20; // the drain before each request waits this long
    const struct {
        QByteArray printerSends;
        int32_t rule;
        QByteArray reply;
    } cases[] = {
        {QByteArray("\x00\x05"
                    "abcXYZ",
                    8),
         clsCommuncation::ReplyLengthPrefixed,
         QByteArray("\x00\x05"
                    "abc",
                    5)},
        {QByteArray("\x00\x01"
                    "abc",
                    5),
         clsCommuncation::ReplyLengthPrefixed, QByteArray("\x00\x01", 2)},
        {QByteArray("\x7f", 1), clsCommuncation::ReplyLengthPrefixed, QByteArray("\x7f", 1)},
        {QByteArray("everything"), clsCommuncation::ReplyUntilQuiet, QByteArray("everything")},
        {QByteArray("0123456789"), 4, QByteArray("0123")},
        {QByteArray(), 4, QByteArray()},
    };
    for (const auto& c : cases) {
        port->replyToNextWrite = c.printerSends;
        QByteArray reply;
        int32_t received = -1;
        EXPECT_EQ(connection->WriteDataReplyByt("\x1b\x05", reply, 0, received, c.rule), 0);
        EXPECT_EQ(reply, c.reply) << c.printerSends.toHex().constData();
        EXPECT_EQ(received, reply.size());
        port->input.clear();
    }
    EXPECT_TRUE(port->sent.startsWith("\x1b\x05"));

    // A printer that claims more than a reply can hold never makes one bigger.
    port->replyToNextWrite = QByteArray("\xff\xff", 2) + QByteArray(70000, 'x');
    QByteArray reply;
    int32_t received = 0;
    (void)connection->WriteDataReplyByt("?", reply, 0, received, clsCommuncation::ReplyLengthPrefixed);
    EXPECT_EQ(received, 65535);
}

// A tool's request or read that ends clears the tool's Cancel for the next
// one; inside a run the Cancel is the run's, and only the run's end clears it.
TEST_F(ScriptedConnectionTest, RequestsAndReadsClearAToolsCancelButKeepARuns)
{
    UsePort(QStringLiteral("COM1:"), true);
    connection->CommSettings->PollEnabled = false;
    connection->CommSettings->SerialReadTimeoutBase = 20;
    const auto request = [&] {
        QByteArray reply;
        int32_t received = 0;
        return connection->WriteDataReplyByt("?", reply, 0, received, clsCommuncation::ReplyUntilQuiet);
    };
    const auto readNothing = [&] {
        int32_t read = -1;
        return connection->GetDataBlockByt(read, 4).isEmpty() && read == 0;
    };

    connection->RequestCancelPrint();
    EXPECT_EQ(request(), 1) << "a set Cancel sends nothing";
    EXPECT_FALSE(connection->CancelPrint()) << "a tool's request answers its Cancel";
    connection->RequestCancelPrint();
    EXPECT_TRUE(readNothing());
    EXPECT_FALSE(connection->CancelPrint()) << "a tool's empty read answers its Cancel";

    {
        const clsCommuncation::RunsCancel run(*connection);
        EXPECT_EQ(request(), 0);
        connection->RequestCancelPrint();
        EXPECT_EQ(request(), 1);
        EXPECT_TRUE(readNothing());
        connection->ResetCancelPrint();
        EXPECT_TRUE(connection->CancelPrint()) << "the run's stop stays until the run ends";
    }
    connection->ResetCancelPrint();
    EXPECT_FALSE(connection->CancelPrint());
    EXPECT_EQ(port->sent.count('?'), 1) << "only the request made while nothing was cancelled went out";
}

TEST_F(ScriptedConnectionTest, ReadTilAndCountedReads)
{
    UsePort(QStringLiteral("COM1:"), true);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    connection->CommSettings->PollEnabled = false;
    port->input = "OK\r\nrest";
    EXPECT_EQ(connection->ReadTil(QStringLiteral("\r\n"), 2, 100, 64), QStringLiteral("OK\r\n"));
    QByteArray buffer;
    int32_t read = 0;
    EXPECT_EQ(connection->ReadBytes(buffer, 0, read), 0);
    EXPECT_EQ(connection->ReadBytes(buffer, 10, read), 4);
    EXPECT_EQ(buffer, QByteArray("rest"));
    EXPECT_EQ(connection->ReadByte(), 0);
    EXPECT_EQ(connection->BytesRead(), 0);
}

TEST_F(ScriptedConnectionTest, WaitShowsItsProgressAndPutsTheCaptionBack)
{
    connection->Wait(2100);
    EXPECT_EQ(display.shown,
              (QStringList{QStringLiteral("Waiting: 2 seconds, 1 elapsed."),
                           QStringLiteral("Waiting: 2 seconds, 2 elapsed."), QStringLiteral("Buffer: 0")}));

    UsePort(QStringLiteral("COM1:"), true);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    connection->CommSettings->PollEnabled = false;
    port->input = "x";
    EXPECT_TRUE(connection->WaitForData(3000)) << "data already waiting";
    connection->CommSettings->Handshaking = QStringLiteral("Hardware (Windows)");
    EXPECT_TRUE(connection->WaitForReady(3000)) << "clear-to-send is on";
    display.shown.clear();
    port->serialLineState = 0;
    clock.After(150, [this] { port->serialLineState = platform::PortIOInterface::SerialClearToSend; });
    EXPECT_TRUE(connection->WaitForReady(3000));
    ASSERT_FALSE(display.shown.isEmpty());
    EXPECT_TRUE(display.shown.first().startsWith(QStringLiteral("Wait for Ready: 3 seconds, ")));
    EXPECT_TRUE(display.shown.first().endsWith(QStringLiteral("% complete.")));
}

TEST_F(ScriptedConnectionTest, UnaskedPiecesAreJoinedAndPostedOnce)
{
    for (int interval : {40, 1}) {
        connection->CommSettings->ConcatenationTimer = interval;
        UsePort(QStringLiteral("COM1:"), true);
        ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
        posts.clear();
        port->Arrive("first ");
        port->Arrive("second");
        // A piece well inside the quiet period joins the others.
        const QByteArray late = interval > 20 ? QByteArray(" third") : QByteArray();
        if (!late.isEmpty())
            QTimer::singleShot(interval / 4, [this, late] { port->Arrive(late); });
        EXPECT_TRUE(WaitFor([&] { return !posts.isEmpty(); }, 3000)) << interval;
        WaitFor([] { return false; }, 3 * interval + 50);
        ASSERT_EQ(posts.size(), 1) << interval;
        EXPECT_EQ(posts.at(0).first, QByteArray("first second") + late);
        EXPECT_EQ(posts.at(0).second, QStringLiteral("Received"));
    }

    connection->CommSettings->ConcatenationTimer = 0;
    posts.clear();
    port->Arrive("a");
    port->Arrive("b");
    EXPECT_EQ(posts.size(), 2) << "no joining: every piece at once";
}

TEST_F(ScriptedConnectionTest, PortCleanupPostsWhatWaitsOrSaysThereWasNothing)
{
    class Panel : public clsMainWindowServices {
    public:
        void AddText(const QString& text, const QString&, int16_t, bool, bool, bool, int32_t colour, int16_t,
                     bool) override
        {
            lines.append({text, colour});
        }
        void RefreshComStatus() override {}
        bool QueryUnload() override { return true; }
        void EmergencyExit() override {}
        QList<std::pair<QString, int32_t>> lines;
    } panel;
    Globals()->objMainWindow = &panel;
    connection->CommSettings->SerialReadTimeoutBase = 20; // each drain round waits this long
    UsePort(QStringLiteral("COM1:"), false);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    connection->PortCleanup(false, true);
    ASSERT_EQ(panel.lines.size(), 2);
    EXPECT_EQ(panel.lines.at(0).first,
              QStringLiteral("Warning: Ports not left open, polling won't work as expected.\r\n"));
    EXPECT_EQ(panel.lines.at(1).first, QStringLiteral("No Data from from COM1:\r\n"));
    EXPECT_EQ(panel.lines.at(1).second, 255);

    port->input = "left over";
    connection->PortCleanup(false);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.at(0), std::make_pair(QByteArray("left over"), QStringLiteral("(Port Cleanup)")));
    port->input = "dropped";
    connection->PortCleanup(true);
    EXPECT_TRUE(port->input.isEmpty());
    EXPECT_EQ(posts.size(), 1);
    Globals()->objMainWindow = nullptr;
}

TEST_F(ScriptedConnectionTest, SafteyCheckRefusesACopyOutsideItsTarget)
{
    const QByteArray target(10, '\0');
    EXPECT_TRUE(connection->SafteyCheck(target, 0, 10));
    EXPECT_TRUE(shownRecords.isEmpty());
    EXPECT_FALSE(connection->SafteyCheck(target, 8, 3));
    EXPECT_FALSE(connection->SafteyCheck(target, -1, 2));
    ASSERT_EQ(shownRecords.size(), 2) << "reported, and the program goes on";
    EXPECT_TRUE(shownRecords.at(0).contains(QStringLiteral("Error Location: clsCommuncation:SafteyCheck")));
}

TEST_F(ScriptedConnectionTest, ByteListsTakeWholeNumbersUpTo255)
{
    EXPECT_EQ(connection->BuildByteSeq(
                  {QVariant::fromValue<short>(27), QVariant::fromValue<short>(64), QVariant::fromValue<uchar>(0)}),
              QByteArray("\x1b\x40\x00", 3));
    EXPECT_TRUE(connection->BuildByteSeq({QVariant(256)}).isEmpty());
    EXPECT_TRUE(shownRecords.last().contains(QStringLiteral("Error Description: Long Assignment Overflow")));
    EXPECT_TRUE(connection->BuildByteSeq({QVariant(QStringLiteral("A"))}).isEmpty());
    EXPECT_TRUE(shownRecords.last().contains(QStringLiteral("Error Description: Illegal Data Type")));
}

TEST_F(ScriptedConnectionTest, ParallelPortNegotiatesItsModesOnOpeningAndForcedNegotiationNeedsBothDirections)
{
    const struct {
        const char* what;
        std::optional<platform::ParallelModeMasks> granted;
        bool forced;
        bool opens;
    } cases[] = {
        {"both directions, forced", platform::ParallelModeMasks{4, 1}, true, true},
        {"forward only, forced", platform::ParallelModeMasks{0, 1}, true, false},
        {"refused, forced", std::nullopt, true, false},
        {"refused, not forced", std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray request;
        port->answerRequest = [&](int32_t code, int32_t, const QByteArray& input) {
            EXPECT_EQ(code, platform::ParallelRequest::Negotiate);
            request = input;
            return c.granted ? c.granted->ToBytes() : QByteArray();
        };
        connection->CommSettings->ForceParNeg = c.forced;
        connection->CommSettings->ParReadNeg = 4;
        connection->CommSettings->ParWriteNeg = 1;
        connection->CommSettings->PollEnabled = false;
        asked.clear();
        UsePort(QStringLiteral("LPT1:"), true);
        EXPECT_EQ(connection->QueryOpenPorts(false) == clsCommuncation::OpenDone, c.opens);
        EXPECT_EQ(request, platform::ParallelModeMasks({4, 1}).ToBytes()) << "the settings' masks";
        EXPECT_EQ(asked.size(), c.opens ? 0 : 1);
        if (!c.opens) {
            EXPECT_TRUE(asked.at(0).text.startsWith(QStringLiteral("The parallel port failed to negotiate")));
        }
        connection->ClosePorts(true);
    }
}

TEST_F(ScriptedConnectionTest, NegotiationAnywhereElseAsksNothingButStillReportsTheParallelStatus)
{
    UsePort(QStringLiteral("COM1:"), true);
    ASSERT_EQ(connection->QueryOpenPorts(false), clsCommuncation::OpenDone);
    QStringList messages;
    int parallelReports = 0;
    QObject::connect(connection.get(), &clsCommuncation::StatusMessage,
                     [&](const QString& text) { messages.append(text); });
    QObject::connect(connection.get(), &clsCommuncation::ParallelStatusChange, [&](int32_t) { ++parallelReports; });
    uint16_t readMask = 4;
    uint16_t writeMask = 1;
    bool bidirectional = true;
    EXPECT_FALSE(connection->ParallelNegiotateMode(readMask, writeMask, bidirectional));
    EXPECT_TRUE(port->requests.isEmpty());
    EXPECT_EQ(readMask, 4);
    EXPECT_EQ(writeMask, 1);
    EXPECT_TRUE(bidirectional) << "left as it was";
    EXPECT_EQ(parallelReports, 1);
    EXPECT_EQ(messages, QStringList({QStringLiteral("Quorvel is negotiating the parallel port protocol..."), {}}));
    EXPECT_FALSE(connection->ParallelGetMode(readMask, writeMask));
}

TEST_F(ScriptedConnectionTest, ParallelDeviceIdIsReadWithTheSizeThePortReportsOrTheDefault)
{
    connection->CommSettings->PollEnabled = false;
    UsePort(QStringLiteral("LPT1:"), true);
    ASSERT_EQ(connection->QueryOpenPorts(false), clsCommuncation::OpenDone);
    port->handle = 7;
    const QByteArray id(5000, 'k');
    QByteArray size;
    port->answerRequest = [&](int32_t code, int32_t, const QByteArray&) {
        return code == platform::ParallelRequest::QueryDeviceIdSize ? size : id;
    };
    int32_t returned = -1;
    EXPECT_EQ(connection->GetIEEE1284IDStringAsByteArray(7, returned), id.left(4094)) << "no size: 4,094 bytes";
    EXPECT_EQ(returned, 4094);
    size = QByteArray::fromHex("10000000");
    EXPECT_EQ(connection->GetIEEE1284IDStringAsByteArray(7, returned), id.left(16));
    EXPECT_EQ(returned, 16);
    EXPECT_TRUE(connection->GetIEEE1284IDStringAsByteArray(8, returned).isEmpty()) << "not the open port's handle";
    EXPECT_EQ(returned, 0);
}

TEST(ParallelModeText, EachModeValueAsAWhole)
{
    const std::pair<uint16_t, const char*> cases[] = {
        {0, "None"},           {1, "Centronics"},         {2, "IEEE Compat."},    {4, "Nibble Mode"},
        {8, "Channel Nibble"}, {16, "Byte Mode"},         {32, "EPP Mode"},       {64, "EPP Mode"},
        {128, "ECP Mode"},     {256, "ECP Mode, No IRQ"}, {512, "ECP Mode, IRQ"}, {1024, "ECP Mode"},
        {0x60, "Unknown"},     {2048, "Unknown"},
    };
    for (const auto& [mode, text] : cases)
        EXPECT_EQ(clsCommuncation::GetParModeDescString(mode), QString::fromLatin1(text)) << mode;
}
