// The MRX serial bootloader against a controller scripted on a pseudo-terminal:
// a whole run through to the flash compare, the stops with their messages, and
// the user's serial settings, which never leave the settings file and are back
// on the port after every run.

#include "maintenance/utilities/MrxBootLoader.h"

#include "maintenance/utilities/BootDisplay.h"
#include "script/ScriptErrors.h"
#include "support/ConnectionFixture.h"
#include "support/TempFolders.h"

#include "ScriptedController.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

using platform::SerialLineFunction;
using qvtest::ScriptedController;

namespace {

// Keeps what the run shows; takes a look at the settings file once the RAM loader runs.
class RecordingDisplay final : public BootDisplay {
public:
    void AddStatusText(const QString& text) override
    {
        lines << text;
        if (text == QStringLiteral("RAM Loader started successfully."))
            fileDuringRun = CoreFixture::SettingsFileText();
    }
    void StartProgress(int32_t maximum) override { progress << -maximum; }
    void SetProgress(int32_t value) override { progress << value; }

    QStringList lines;
    // Each range as its negative, then the values.
    QList<int32_t> progress;
    QString fileDuringRun;
};

// Records the modem line changes a pseudo-terminal cannot show; speeds go to the port.
class RecordingLine final : public platform::SerialLine {
public:
    int Escape(int, SerialLineFunction function) override
    {
        functions.append(function);
        return 0;
    }
    QList<SerialLineFunction> functions;
};

QString CommSetting(const QString& fileText, const char* key)
{
    pugi::xml_document document;
    document.load_string(fileText.toStdString().c_str());
    const std::string path = std::string("/Quorvel/commsettings/Setting[@Name='") + key + "']";
    return QString::fromStdString(document.select_node(path.c_str()).node().text().as_string());
}

QByteArray Image(const char* type, qsizetype size)
{
    QByteArray data = QByteArray("tagFILETYPE=") + type + ";";
    for (qsizetype i = data.size(); i < size; ++i)
        data.append(char(i * 7 % 251));
    return data;
}

const QString kWrongTargetMessage =
    QStringLiteral("The printer reported that the printer firmware was of the wrong target type for this printer. "
                   "Please select the correct firmware file for this printer and restart the process.");
const QString kChecksumMessage =
    QStringLiteral("The printer reported that the checksum of the firmware file in RAM was incorrect. The controller "
                   "PCB could be defective or the firmware file might have been corrupt.");

} // namespace

class MrxBootLoaderTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        ramLoader = Image("RAMBOOT", 513);
        firmware = Image("APP", 1100);
        request.ramLoaderFile = Write("ram.bin", ramLoader);
        request.firmwareFile = Write("app.bin", firmware);
        // The user's line, which a run must leave as it found it.
        clsCommuncationSettings& settings = *connection->CommSettings;
        settings.BaudRate = 19200;
        settings.Parity = QStringLiteral("Even");
        settings.DataBits = 7;
        settings.Handshaking = QStringLiteral("XON/XOFF");
        connection->setPollEnabled(true);
        // Every exchange first clears the input for this long.
        settings.SerialReadTimeoutBase = 20;
        NewController();
    }

    // A fresh controller on a pseudo-terminal of its own, and nothing shown yet.
    void NewController()
    {
        connection->ClosePorts(true);
        controller = std::make_unique<ScriptedController>();
        ASSERT_FALSE(controller->SlavePath().isEmpty());
        UsePort(controller->SlavePath(), true);
        userFile = SettingsFileText();
        asked.clear();
        display = RecordingDisplay();
        line.functions.clear();
    }

    QString Write(const QString& name, const QByteArray& data)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return file.fileName();
    }

    // The controller's side up to a started RAM loader and the bit-rate switch.
    ScriptedController& LoaderStarted(char confirmation)
    {
        return controller->Take(200)
            .Answer(QByteArray(1, '\0'))
            .Take(1)
            .Answer("\xAA")
            .Echo(2)
            .Echo(ramLoader.size())
            .Answer("\xAA")
            .AwaitSpeed(B38400)
            .Answer(QByteArray(1, confirmation));
    }

    bool Run()
    {
        MrxBootLoader loader(*connection, line, display, [this](int32_t start, int32_t length) {
            marked = {start, length};
        });
        return loader.Run(request);
    }

    // The user's settings are in memory, in the file, and on the reopened port.
    void ExpectUserLineBack()
    {
        EXPECT_EQ(SettingsFileText(), userFile);
        EXPECT_EQ(CommSetting(display.fileDuringRun.isEmpty() ? userFile : display.fileDuringRun, "BaudRate"),
                  QStringLiteral("19200"))
            << "the run's line never reaches the settings file";
        const clsCommuncationSettings& settings = *connection->CommSettings;
        EXPECT_EQ(settings.BaudRate(), 19200);
        EXPECT_EQ(settings.Parity(), QStringLiteral("Even"));
        EXPECT_EQ(settings.DataBits(), 7);
        EXPECT_EQ(settings.Handshaking(), QStringLiteral("XON/XOFF"));
        EXPECT_TRUE(settings.LeavePortsOpen());
        EXPECT_TRUE(connection->PollEnabled());
        EXPECT_TRUE(settings.EnableSavingOfSettings());
        EXPECT_TRUE(connection->bolPortIsOpen);
        EXPECT_EQ(controller->Speed(), speed_t(B19200));
    }

    std::unique_ptr<ScriptedController> controller;
    QTemporaryDir folder;
    QByteArray ramLoader;
    QByteArray firmware;
    MrxBootLoader::Request request;
    RecordingDisplay display;
    RecordingLine line;
    QString userFile;
    std::pair<int32_t, int32_t> marked{-1, -1};
};

TEST_F(MrxBootLoaderTest, ABootloadRunsThroughToTheFlashCompare)
{
    request.command = QStringLiteral("<ESC>@");
    LoaderStarted('\x3E')
        .Take(2)
        .Answer("OK")
        .Take(1)
        .Answer("\x84\x85")
        .Echo(firmware.size())
        .Answer(QByteArray("\x80\x81\x0A\x32\xE1\x00\x64\x82\x83", 9))
        .Start();

    EXPECT_TRUE(Run());

    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Bootloading was successful."));
    const QByteArray expected =
        QByteArray(200, '\0') + "\x55" + QByteArray("\x02\x01", 2) + ramLoader + "\x1B@" + "\x66" + firmware;
    EXPECT_TRUE(controller->Received() == expected) << controller->Received().size() << " bytes";
    EXPECT_EQ(display.lines, (QStringList{"Programming mode enabled.",
                                          "Auto-baudrate detection complete.",
                                          "CPU Communication test passed.",
                                          "RAM Loader size confirmed.",
                                          "Now transmitting RAM Loader to printer...",
                                          "RAM Loader echoed successfully.",
                                          "RAM Loader started successfully.",
                                          "Extra confirmation byte received.",
                                          "Printer responded to the additional command with: <SEQ 4F4B>",
                                          "Flash memory was erased successfully.",
                                          "ID Chip was erased successfully.",
                                          "Now transmitting printer firmware to printer...",
                                          "Printer firmware echoed successfully.",
                                          "RAM Checksum passed.",
                                          "Target verification passed.",
                                          "Now burning printer firmware to flash memory...",
                                          "Printer firmware successfully flashed.",
                                          "RAM compare to flash successful.",
                                          "Programming mode disabled.",
                                          "Operation completed successfully."}));
    // The RAM loader of 513 bytes goes as 512 + 1, the firmware as 512 + 512 + 76;
    // the burn moves the bar by percent.
    EXPECT_EQ(display.progress, (QList<int32_t>{-514, -514, 513, 514, -1101, 513, 1025, 1101, -100, 10, 50, 100}));
    EXPECT_EQ(line.functions, (QList<SerialLineFunction>{SerialLineFunction::SetDtr, SerialLineFunction::SetRts,
                                                         SerialLineFunction::ClearDtr, SerialLineFunction::SetRts,
                                                         SerialLineFunction::ClearRts, SerialLineFunction::SetDtr,
                                                         SerialLineFunction::ClearDtr}));
    ExpectUserLineBack();
}

TEST_F(MrxBootLoaderTest, AnMRX34X0ControllerSkipsTheBoardQueriesAndWaitsForTheFinalStatus)
{
    request.command = QStringLiteral("<ESC>@");
    LoaderStarted('\xA0').Echo(firmware.size()).Answer("\xAA\xAA").Start();

    EXPECT_TRUE(Run());

    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Bootloading was successful."));
    const QByteArray expected = QByteArray(200, '\0') + "\x55" + QByteArray("\x02\x01", 2) + ramLoader + firmware;
    EXPECT_TRUE(controller->Received() == expected) << "no additional command and no board query";
    EXPECT_TRUE(display.lines.contains(QStringLiteral("MRX 34X0 Confirmation byte received. Switching to 34X0 Mode.")));
    EXPECT_TRUE(display.lines.contains(QStringLiteral("RAM Checksum\\Target Check passed.")));
    ExpectUserLineBack();
}

TEST_F(MrxBootLoaderTest, AWrongTargetOrABadChecksumStopsWithItsMessageAndGivesTheUserTheirLineBack)
{
    const struct {
        char confirmation;
        QByteArray afterFirmware;
        QString message;
    } cases[] = {
        {'\x3E', QByteArray("\x80\xC1", 2), kWrongTargetMessage},
        {'\x3E', QByteArray("\xC0", 1), kChecksumMessage},
        {'\xA0', QByteArray("\xEE", 1), kWrongTargetMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.afterFirmware.toHex().toStdString());
        NewController();
        ScriptedController& script = LoaderStarted(c.confirmation);
        if (c.confirmation == '\x3E')
            script.Take(1).Answer("\x84\x85");
        script.Echo(firmware.size()).Answer(c.afterFirmware).Start();

        EXPECT_FALSE(Run());

        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].text, c.message);
        EXPECT_FALSE(line.functions.contains(SerialLineFunction::ClearRts)) << "programming mode stays on after a stop";
        ExpectUserLineBack();
    }
}

TEST_F(MrxBootLoaderTest, NothingIsSentBeforeThePortTheFilesAndTheCommandStringPass)
{
    const QString missing = folder.filePath(QStringLiteral("missing.bin"));
    const QString tooLarge = Write(QStringLiteral("large.bin"), Image("RAMBOOT", 14337));
    const QString notFirmware = Write(QStringLiteral("ram2.bin"), Image("RAMBOOT", 600));
    const struct {
        QString port;
        QString ramLoader;
        QString firmware;
        QString command;
        QString message;
    } cases[] = {
        {QStringLiteral("USB001"), request.ramLoaderFile, request.firmwareFile, QString(),
         QStringLiteral("You must use a COM port with the correct bootloading cable to bootload a printer. Please "
                        "select a COM port and the retry the operation.")},
        {QString(), missing, request.firmwareFile, QString(),
         QStringLiteral("The file specified for the RAM Loader was not found. Please select another file.")},
        {QString(), tooLarge, request.firmwareFile, QString(),
         QStringLiteral("The RAM Loader file you selected is too large. The maximum size is 14k. Please select another "
                        "file.")},
        {QString(), request.ramLoaderFile, notFirmware, QString(),
         QStringLiteral("The file you selected as the printer firmware is not a firmware file. Please select a "
                        "firmware file.")},
        {QString(), request.ramLoaderFile, request.firmwareFile, QStringLiteral("ok<BOGUS>"),
         script::ErrorString(script::ErrUnrecognizedCommand) +
             QStringLiteral(" in the additional command string at 3.")},
    };
    controller->Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        asked.clear();
        if (!c.port.isEmpty())
            UsePort(c.port, true);
        request.ramLoaderFile = c.ramLoader;
        request.firmwareFile = c.firmware;
        request.command = c.command;
        const QString before = SettingsFileText();

        EXPECT_FALSE(Run());

        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].text, c.message);
        EXPECT_EQ(SettingsFileText(), before);
        EXPECT_TRUE(connection->PollEnabled());
        EXPECT_EQ(connection->CommSettings->BaudRate(), 19200);
        UsePort(controller->SlavePath(), true);
    }
    EXPECT_EQ(asked[0].title, QStringLiteral("Quorvel Script Runtime Error"));
    EXPECT_EQ(marked, (std::pair<int32_t, int32_t>{3, 5})) << "the faulty command is selected";
    EXPECT_TRUE(controller->Received().isEmpty());
    EXPECT_TRUE(line.functions.isEmpty());
}
