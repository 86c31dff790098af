// The MRXM3 firmware and boot loader against a printer scripted on a
// pseudo-terminal: both stages through to the restart signal, and the ends of
// a run that leave the user's serial settings as they were.

#include "maintenance/utilities/Mrxm3Loader.h"

#include "maintenance/HookedPortIO.h"
#include "maintenance/utilities/BootDisplay.h"
#include "support/ConnectionFixture.h"

#include "ScriptedController.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using qvtest::ScriptedController;

namespace {

class LineDisplay final : public BootDisplay {
public:
    void AddStatusText(const QString& text) override { lines << text; }
    void StartProgress(int32_t maximum) override { maxima << maximum; }
    void SetProgress(int32_t) override {}
    QStringList lines;
    QList<int32_t> maxima;
};

const QByteArray kReady("MRXM3 F/W load:\r\nWaiting for F/W\r\n");
const QByteArray kReceived("Prog received\r\nErasing Flash\r\nExecuting from RAM\r\n");
const QString kFirmwareOnlyPrompt =
    QStringLiteral("Please power off the printer and power it back on while holding down the green and red buttons. "
                   "When you do this all three status LEDs should flash. When the printer is in this state, click the "
                   "OK button to continue. Click the Cancel button to abort the firmware loading process.");

} // namespace

class Mrxm3LoaderTest : public ConnectionFixture {
protected:
    std::unique_ptr<platform::PortIOInterface> MakePortIO() override
    {
        auto io = std::make_unique<uploadtest::HookedPortIO>();
        hooks = io.get();
        return io;
    }

    void SetUp() override
    {
        ConnectionFixture::SetUp();
        ASSERT_FALSE(controller.SlavePath().isEmpty());
        file = "$FRM$ MRXM3 firmware\r\n:" + QByteArray(5000, 'A') + "\r\n";
        fileName = folder.filePath(QStringLiteral("fw.hex"));
        QFile out(fileName);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        clsCommuncationSettings& settings = *connection->CommSettings;
        settings.BaudRate = 9600;
        settings.Handshaking = QStringLiteral("None");
        settings.SerialReadTimeoutBase = 300;
        connection->setPollEnabled(true);
        UsePort(controller.SlavePath(), false);
        userFile = SettingsFileText();
    }

    // The firmware loader's side, from its ready report to its restart signal.
    void FirmwareLoader()
    {
        controller.AwaitSpeed(B115200).Answer(kReady).Take(10).Take(file.size()).Answer(kReceived);
        hooks->onDelay = [this](int32_t ms) {
            if (ms == 400 && controller.Received().endsWith(file))
                controller.Say("Programming\r\n");
            else if (ms == 1500)
                controller.Say("Program stored\r\n");
        };
        hooks->lineState = [calls = 0]() mutable {
            return ++calls <= 2 ? 0 : platform::PortIOInterface::SerialClearToSend;
        };
    }

    void ExpectUserLineBack()
    {
        EXPECT_EQ(SettingsFileText(), userFile);
        EXPECT_EQ(connection->CommSettings->BaudRate(), 9600);
        EXPECT_FALSE(connection->CommSettings->LeavePortsOpen());
        EXPECT_TRUE(connection->PollEnabled());
        EXPECT_FALSE(connection->bolPortIsOpen) << "the user does not leave ports open";
    }

    uploadtest::HookedPortIO* hooks = nullptr;
    ScriptedController controller;
    QTemporaryDir folder;
    QByteArray file;
    QString fileName;
    QString userFile;
    LineDisplay display;
};

TEST_F(Mrxm3LoaderTest, BootwareAndFirmwareGoThroughBothLoadersToTheRestartSignal)
{
    const QByteArray bootware = ":" + QByteArray(5000, 'A') + "\r";
    const QByteArray lastEcho = QByteArray(bootware.size() - 4096 - 4, 'A') + "\r\n> ";
    controller.Take(1)
        .Answer("MRXM3 LOADER VERSION 2.1 \r\n> ")
        .Take(3)
        .Answer("K\r\n\r\n> ")
        .Take(3)
        .Answer("L\r\n")
        .Echo(4096)
        .Take(bootware.size() - 4096)
        .Answer(lastEcho);
    FirmwareLoader();
    controller.Start();
    answers = {platform::vbOK, platform::vbOK};

    EXPECT_TRUE(Mrxm3Loader(*connection, display).Run(fileName, Mrxm3Loader::Stages::BootAndFirmware));

    ASSERT_EQ(asked.size(), 3);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("Power off your MRXM3"))) << asked[0].text.toStdString();
    EXPECT_TRUE(asked[1].text.startsWith(QStringLiteral("Bootloading was successful."))) << asked[1].text.toStdString();
    EXPECT_EQ(asked[2].text, QStringLiteral("The firmware loading process completed successfully."));
    EXPECT_TRUE(controller.Received() == "\rK\r\nL\r\n" + bootware + "!C\r\n!H F\r\n" + file)
        << "the bootware from the first colon, less the final line feed, then the whole file";
    EXPECT_EQ(display.lines,
              (QStringList{"Transmitting startup character...", "Printer CPU: MRXM3", "Loader Version: 2.1",
                           "Requesting flash erase...", "Waiting for flash to erase..", "Requesting firmware load...",
                           "Now transmitting bootware...", "Bootloading successful.",
                           "Checking for printer communication...", "Communication success. Starting firmware load...",
                           "Transmitting firmware...", "Printer is now programming...", "Firmware stored.",
                           "Waiting for flash to burn (65 seconds)...", "Firmware loading process complete."}));
    EXPECT_EQ(display.maxima, (QList<int32_t>{int32_t(bootware.size() + 1), int32_t(file.size() + 1)}));
    ExpectUserLineBack();
}

TEST_F(Mrxm3LoaderTest, ACancelledPromptOrAnUnreadyPrinterEndsTheRunWithTheUsersLineBack)
{
    const struct {
        const char* name;
        int answer;
        QByteArray ready;
        QStringList messages;
    } cases[] = {
        {"cancel", platform::vbCancel, kReady, {kFirmwareOnlyPrompt}},
        {"not ready",
         platform::vbOK,
         "MRXM3 F/W load:\r\n",
         {kFirmwareOnlyPrompt, QStringLiteral("The printer did not specify that it was ready to receive firmware. Load "
                                              "process aborted.")}},
    };
    for (const auto& c : cases) {
        ScriptedController printer;
        ASSERT_FALSE(printer.SlavePath().isEmpty());
        UsePort(printer.SlavePath(), false);
        userFile = SettingsFileText();
        printer.AwaitSpeed(B115200).Answer(c.ready).Start();
        asked.clear();
        answers = {c.answer};

        EXPECT_FALSE(Mrxm3Loader(*connection, display).Run(fileName, Mrxm3Loader::Stages::FirmwareOnly)) << c.name;

        QStringList messages;
        for (const platform::MessageRequest& request : asked)
            messages << request.text;
        EXPECT_EQ(messages, c.messages) << c.name;
        EXPECT_TRUE(printer.Received().isEmpty()) << c.name;
        ExpectUserLineBack();
    }
}
