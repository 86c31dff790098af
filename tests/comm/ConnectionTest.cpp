#include "support/ConnectionFixture.h"

#include "platform/MessageBox.h"

#include <QFile>
#include <QTemporaryDir>

using ConnectionTest = ConnectionFixture;

TEST(PortStringTest, DeviceNamesAndInterfaceCodes)
{
    const std::pair<const char*, const char*> names[] = {
        {"COM1: (Communications Port)", "COM1:"},
        {"COM1", "COM1"},
        {"LPT2:", "LPT2:"},
        {"com1: (x)", "com1: (x)"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"COM:", "COM:"},
        {"DRIVER: Label", "DRIVER: Label"},
    };
    for (const auto& [text, expected] : names)
        EXPECT_EQ(clsCommuncation::GetPortName(QString::fromLatin1(text)), QString::fromLatin1(expected)) << text;

    const std::pair<const char*, int32_t> codes[] = {
        {"COM3:", 1},
        {"lpt1:", 2},
        {"DRIVER: x", 8},
        {"USB Printer: y", 4},
        {"Emulation Mode", 16},
        {"Network Device...", 64},
        {"TCP/IP:1.2.3.4:9100", -1},
        {"", -1},
        {"/dev/ttyS0", -1},
    };
    for (const auto& [text, code] : codes)
        EXPECT_EQ(clsCommuncation::GetInterfaceFromPortName(QString::fromLatin1(text)), code) << text;
}

TEST_F(ConnectionTest, TcpAddressPortAndTheFormedName)
{
    const struct {
        const char* port;
        const char* address;
        const char* tcpPort;
        const char* formed;
    } cases[] = {
        {"TCP/IP:10.0.0.5:9100", "10.0.0.5", "9100", "TCP/IP:10.0.0.5:9100"},
        {"TCP/IP:printer", "printer", "printer", "TCP/IP:printer"},
        {"COM3: (/dev/ttyUSB0)", "", "", "COM3:9600,8,N,1,Hardware (Windows)"},
        {"LPT1:", "", "", "LPT1:"},
        {"DRIVER: Label Printer", "", "", "DRIVER: Label Printer"},
        {"", "", "", "None"},
    };
    for (const auto& c : cases) {
        connection->CommSettings->TransmitPort = QString::fromLatin1(c.port);
        EXPECT_EQ(connection->TCP_IP_Addr(), QString::fromLatin1(c.address)) << c.port;
        EXPECT_EQ(connection->TCP_IP_Port(), QString::fromLatin1(c.tcpPort)) << c.port;
        EXPECT_EQ(connection->GetFormedPortName(), QString::fromLatin1(c.formed)) << c.port;
    }
    connection->CommSettings->TransmitPort = QStringLiteral("COM1:");
    connection->CommSettings->StopBits = 1.5f;
    connection->CommSettings->Parity = QStringLiteral("Even");
    connection->CommSettings->BaudRate = 115200;
    EXPECT_EQ(connection->GetFormedPortName(), QStringLiteral("COM1:115200,8,E,1.5,Hardware (Windows)"));
}

TEST_F(ConnectionTest, BlockSizesTimeoutsAndReadBack)
{
    EXPECT_EQ(connection->CurrentBlockSize(), 8192) << "nothing open: the general block size";
    EXPECT_EQ(connection->GetCurrentReadTimeout(), 1000);
    EXPECT_TRUE(connection->bolIsBiDiAvailable(false));
    EXPECT_EQ(connection->GetPortHandle(), -1);

    UsePort(clsCommuncation::kEmulationMode, true);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceEmulation);
    EXPECT_EQ(connection->RequestedBlockSize(), 8192);
    EXPECT_EQ(connection->GetCurrentReadTimeout(), 1000);
    EXPECT_EQ(connection->GetPortHandle(), -1);
}

TEST_F(ConnectionTest, OpenOnDemandFollowsLeavePortsOpen)
{
    UsePort(clsCommuncation::kEmulationMode, false);
    statusChanges = 0;
    EXPECT_EQ(connection->QueryOpenPorts(false), clsCommuncation::OpenNotTried);
    EXPECT_FALSE(connection->bolPortIsOpen);
    EXPECT_EQ(statusChanges, 0);

    EXPECT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    EXPECT_TRUE(connection->bolPortIsOpen);
    EXPECT_EQ(connection->QueryOpenPorts(false), clsCommuncation::OpenDone) << "already open";

    statusChanges = 0;
    connection->ClosePorts(false);
    EXPECT_EQ(statusChanges, 1);
    EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceNone);
    connection->ClosePorts(false);
    EXPECT_EQ(statusChanges, 1) << "closing a closed port does nothing";
    connection->ClosePorts(true);
    EXPECT_EQ(statusChanges, 2) << "an explicit close runs fully";

    connection->CommSettings->LeavePortsOpen = true;
    EXPECT_EQ(connection->QueryOpenPorts(false), clsCommuncation::OpenDone);
    EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceEmulation);
}

TEST_F(ConnectionTest, NoPortSelectedAsksForOneUnlessQuiet)
{
    UsePort(QString(), true);
    EXPECT_EQ(connection->QueryOpenPorts(true), clsCommuncation::OpenFailed);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(connection->CancelPrint()) << "a quiet open leaves the cancel request alone";

    EXPECT_EQ(connection->QueryOpenPorts(false), clsCommuncation::OpenFailed);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).title, QStringLiteral("Please Select a Communications Port"));
    EXPECT_EQ(beforeMessageBoxes, 1);
    EXPECT_TRUE(connection->CancelPrint());
}

TEST_F(ConnectionTest, DoErrorAnswersAndFollowUps)
{
    const struct {
        int32_t code;
        int answer;
        int16_t result;
        bool cancels;
        bool shows;
    } cases[] = {
        {3, platform::vbOK, 2, false, true},    {10, platform::vbOK, 2, false, true},
        {5, platform::vbRetry, 4, false, true}, {5, platform::vbCancel, 2, true, true},
        {7, platform::vbOK, 2, false, false},
    };
    UsePort(clsCommuncation::kEmulationMode, false);
    for (const auto& c : cases) {
        connection->ResetCancelPrint();
        asked.clear();
        answers = {c.answer};
        beforeMessageBoxes = 0;
        EXPECT_EQ(connection->DoError(c.code), c.result) << c.code;
        EXPECT_EQ(connection->CancelPrint(), c.cancels) << c.code;
        EXPECT_EQ(asked.size(), c.shows ? 1 : 0) << c.code;
        EXPECT_EQ(beforeMessageBoxes, c.shows ? 1 : 0) << c.code;
    }
}

TEST_F(ConnectionTest, EmulationModeHandsEveryBlockToTheOwner)
{
    UsePort(clsCommuncation::kEmulationMode, false);
    const QByteArray block("\x1b@Hello\x0c", 8);
    EXPECT_EQ(connection->WriteDataByt(block + "tail", 8, false, true), 0);
    ASSERT_EQ(emulatorBlocks.size(), 1);
    EXPECT_EQ(emulatorBlocks.at(0), block) << "only the given length leaves";
    EXPECT_EQ(connection->BytesWritten, 8);
    EXPECT_EQ(connection->WriteDataByt(block, 0, false, true), 0) << "an empty block is delivered at once";
    EXPECT_EQ(emulatorBlocks.size(), 1);
}

TEST_F(ConnectionTest, FileModeTakesEveryPortStringEvenAUsbPrinter)
{
    QTemporaryDir folder;
    QFile output(folder.filePath(QStringLiteral("out.prn")));
    ASSERT_TRUE(output.open(QIODevice::WriteOnly));
    for (const char* port : {"USB Printer: Kiosk (VID:1234 PID:5678)", "COM1:", "Emulation Mode"}) {
        UsePort(QString::fromLatin1(port), false);
        connection->EnterFileMode(&output);
        EXPECT_EQ(connection->WriteDataByt(QByteArray(port) + "\n", int32_t(qstrlen(port)) + 1, true, true), 0) << port;
        EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceFile) << port;
        connection->ExitFileMode();
    }
    EXPECT_TRUE(emulatorBlocks.isEmpty());
    output.close();
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    EXPECT_EQ(output.readAll(), QByteArray("USB Printer: Kiosk (VID:1234 PID:5678)\nCOM1:\nEmulation Mode\n"));

    UsePort(QString(), false);
    connection->EnterFileMode(&output);
    EXPECT_EQ(connection->WriteDataByt("x", 1, false, true), 1) << "no port string: nothing to write to";
}

TEST_F(ConnectionTest, TryingAPortPutsTheTransmitPortBack)
{
    UsePort(clsCommuncation::kEmulationMode, true);
    EXPECT_TRUE(connection->bolTryPortName(clsCommuncation::kEmulationMode));
    EXPECT_FALSE(connection->bolTryPortName(QStringLiteral("TCP/IP:127.0.0.1:notaport")));
    EXPECT_TRUE(asked.isEmpty()) << "a trial shows nothing";
    EXPECT_EQ(connection->CommSettings->TransmitPort(), clsCommuncation::kEmulationMode);
    EXPECT_TRUE(connection->bolPortIsOpen) << "ports left open are reopened";
}

TEST_F(ConnectionTest, PollingSwitchedOffAndBackInPairs)
{
    UsePort(clsCommuncation::kEmulationMode, true);
    connection->TempDisablePolling(true);
    EXPECT_EQ(statusChanges, 0) << "switching back without switching off changes nothing";

    connection->TempDisablePolling(false);
    EXPECT_FALSE(connection->PollEnabled());
    EXPECT_TRUE(connection->bolPortIsOpen) << "reopened under the new polling state";
    connection->TempDisablePolling(true);
    EXPECT_TRUE(connection->PollEnabled());
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("<Setting Name=\"PollEnabled\">-1</Setting>")));
}
