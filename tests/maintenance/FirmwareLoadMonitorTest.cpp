#include "maintenance/upload/FirmwareLoadMonitor.h"
#include "UploadPrinterFixture.h"

#include <optional>

namespace {

using Verdict = FirmwareLoadMonitor::Verdict;
using Stage = FirmwareLoadMonitor::Mrxm3Stage;

const QByteArray kReceived("Prog received\r\nErasing Flash\r\nExecuting from RAM\r\n");
const QByteArray kProgramming("Programming\r\n");
const QByteArray kStored("Program stored\r\n");
const QByteArray kLoadConfirmed("\x1B\x3F", 2);

TEST(FirmwareLoadVerdicts, XmlStatusCodes)
{
    const QString kBootLoaded = FirmwareLoadMonitor::kBootLoaded;
    const struct {
        const char* name;
        QList<int32_t> codes;
        bool pending;
        Verdict verdict;
        bool pendingAfter;
    } cases[] = {
        {"confirmed", {0}, false, {false, {}}, false},
        {"a later 0 wins", {3, 0}, false, {false, {}}, false},
        {"boot code while pending", {15}, true, {true, kBootLoaded}, false},
        {"boot code after an error", {3, 15}, true, {true, kBootLoaded}, false},
        {"boot code without a pending boot load", {15}, false, {true, "The printer reported error 15."}, false},
        {"several errors", {3, 7}, true, {true, "The printer reported error 3, 7."}, true},
        {"no codes", {}, true, {true, {}}, true},
    };
    for (const auto& c : cases) {
        bool pending = c.pending;
        EXPECT_EQ(FirmwareLoadMonitor::FromStatusCodes(c.codes, pending), c.verdict) << c.name;
        EXPECT_EQ(pending, c.pendingAfter) << c.name;
    }
}

TEST(FirmwareLoadVerdicts, StatusEnquiryBytes)
{
    const QString kBootLoaded = FirmwareLoadMonitor::kBootLoaded;
    const QString error3 =
        QStringLiteral("An error occurred while loading the firmware. The printer reported error 3.");
    const QString error15 =
        QStringLiteral("An error occurred while loading the firmware. The printer reported error 15.");
    const struct {
        const char* name;
        std::optional<uint8_t> first;
        std::optional<uint8_t> second;
        bool pending;
        Verdict verdict;
        bool pendingAfter;
    } cases[] = {
        {"acknowledged", 0x06, std::nullopt, true, {false, {}}, true},
        {"answered otherwise", 0x07, std::nullopt, false, {true, {}}, false},
        {"late error", std::nullopt, 0x03, false, {true, error3}, false},
        {"late error clears a pending boot load", std::nullopt, 0x03, true, {true, error3}, false},
        {"late boot code while pending", std::nullopt, 0x0F, true, {true, kBootLoaded}, false},
        {"late boot code otherwise", std::nullopt, 0x0F, false, {true, error15}, false},
        // Silence confirms nothing.
        {"silent", std::nullopt, std::nullopt, true, {true, {}}, true},
    };
    for (const auto& c : cases) {
        bool pending = c.pending;
        EXPECT_EQ(FirmwareLoadMonitor::FromStatusBytes(c.first, c.second, pending), c.verdict) << c.name;
        EXPECT_EQ(pending, c.pendingAfter) << c.name;
    }
}

class FirmwareLoadMonitorTest : public UploadPrinterFixture {
protected:
    FirmwareLoadMonitor Monitor() { return FirmwareLoadMonitor(*connection, xml, bootLoadPending); }

    // The printer reports each stage while the monitor pauses before reading it.
    void ReportStages(const QByteArray& programming, const QByteArray& stored)
    {
        hooks->onDelay = [this, programming, stored](int32_t ms) {
            if (ms == 400)
                printer->Say(programming);
            else if (ms == 1500)
                printer->Say(stored);
        };
    }
    // The clear-to-send line drops once and rises again.
    void RestartSignal()
    {
        hooks->lineState = [calls = 0]() mutable {
            return ++calls <= 2 ? 0 : platform::PortIOInterface::SerialClearToSend;
        };
    }
    QList<Stage> shown;
    FirmwareLoadMonitor::Mrxm3Options Options()
    {
        FirmwareLoadMonitor::Mrxm3Options options;
        options.startSignalLimitMs = 200;
        options.stageShown = [this](Stage stage) { shown.append(stage); };
        return options;
    }
};

TEST_F(FirmwareLoadMonitorTest, Mrxm3LoadPassesEveryStage)
{
    StartPrinter();
    printer->Say(kReceived);
    ReportStages(kProgramming, kStored);
    RestartSignal();
    EXPECT_TRUE(Monitor().MonitorMrxm3Load(Options()));
    EXPECT_EQ(shown,
              (QList<Stage>{Stage::Waiting, Stage::Received, Stage::Programmed, Stage::Stored, Stage::Complete}));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("The firmware loading process completed successfully."));
}

TEST_F(FirmwareLoadMonitorTest, Mrxm3LoadStopsAtTheFirstStageThatFails)
{
    const struct {
        const char* name;
        QByteArray received;
        QByteArray programming;
        bool restarts;
        bool cancelAfterReceipt;
        QString message;
    } cases[] = {
        {"receipt without its last line end", kReceived.chopped(2), kProgramming, true, false,
         "The printer did not confirm that it received the firmware file."},
        {"programming in lower case", kReceived, "programming\r\n", true, false,
         "The printer did not confirm that it was programming the firmware."},
        {"no restart signal", kReceived, kProgramming, false, false,
         "The printer did not signal that the firmware had started properly."},
        {"cancelled while the printer programs", kReceived, kProgramming, true, true,
         "Firmware upload process aborted."},
    };
    for (const auto& c : cases) {
        StartPrinter();
        printer->Say(c.received);
        ReportStages(c.programming, kStored);
        if (c.restarts)
            RestartSignal();
        else
            hooks->lineState = [] { return platform::PortIOInterface::SerialClearToSend; };
        asked.clear();
        auto options = Options();
        options.stageShown = [&](Stage stage) {
            if (stage == Stage::Received && c.cancelAfterReceipt)
                connection->RequestCancelPrint();
        };
        EXPECT_FALSE(Monitor().MonitorMrxm3Load(options)) << c.name;
        ASSERT_EQ(asked.size(), 1) << c.name;
        EXPECT_EQ(asked[0].text, c.message) << c.name;
        connection->ResetCancelPrint();
        connection->ClosePorts(true);
    }
}

TEST_F(FirmwareLoadMonitorTest, PvsPrinterWithoutXmlAnswersTheStatusEnquiry)
{
    const struct {
        const char* name;
        QByteArray status;
        QString message;
        bool confirmed;
    } cases[] = {
        {"acknowledged", "\x06", "Firmware load successful.", true},
        {"silent", QByteArray(), FirmwareLoadMonitor::kNotConfirmed, false},
    };
    for (const auto& c : cases) {
        // A single zero byte to the XML mode enquiry: the printer is not in XML mode.
        StartPrinter({{QByteArray("\x1B\x05P\x42"), QByteArray(1, '\0')}, {QByteArray("\x1B\x05\x01"), c.status}});
        asked.clear();
        Monitor().CheckAfterLoad(11);
        ASSERT_EQ(asked.size(), 1) << c.name;
        EXPECT_EQ(asked[0].text, c.message) << c.name;
        WaitFor([&] { return printer->Received().endsWith(kLoadConfirmed); }, c.confirmed ? 5000 : 300);
        EXPECT_EQ(printer->Received().endsWith(kLoadConfirmed), c.confirmed) << c.name;
        connection->ClosePorts(true);
    }
}

TEST_F(FirmwareLoadMonitorTest, OtherFamiliesWaitForThePresenter)
{
    StartPrinter();
    Monitor().CheckAfterLoad(9);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Please wait for the presenter motor to spin, then click OK."));
    EXPECT_EQ(asked[0].icon, platform::MsgIcon::Information);
    EXPECT_TRUE(printer->Received().isEmpty());
}

} // namespace
