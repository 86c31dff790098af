// The connection object on USB printers: a sysfs fixture lists them, a
// pseudo-terminal stands in for each printer node, and the claim files live in
// a folder of the test's own.

#include "support/ConnectionFixture.h"

#include "support/PseudoTerminal.h"
#include "support/UsbSysfs.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <vector>

namespace {
const QString kAcme = QStringLiteral("USB Printer: Acme K1 (SN:123) (VID:04B8 PID:0E15)");
} // namespace

class ConnectionUsbTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        if (printer.SlavePath().isEmpty())
            GTEST_SKIP() << "no pseudo-terminal";
        ASSERT_TRUE(printer.MakeRaw());
        sys.AddPrinter("lp0", "1-1", "04b8", "0e15", "MFG:Acme;MDL:K1;SN:123;", {}, printer.SlavePath());
        Bind(*connection);
    }

    void Bind(clsCommuncation& target) const
    {
        target.SetUsbPrinterRoots(sys.Roots());
        target.SetUsbClaimFolder(claims.path() + "/claims");
    }

    porttest::PseudoTerminal printer;
    porttest::UsbSysfs sys;
    QTemporaryDir claims;
};

TEST_F(ConnectionUsbTest, ListsPrintersByTheirIdsAndFollowsArrivalAndRemoval)
{
    sys.AddPrinter("lp1", "1-2", "04b8", "0e15", "MFG:Acme;MDL:K1;SN:123;");
    sys.AddPrinter("lp2", "1-3", "04b8", "0e15", "MFG:Acme;MDL:K1;SN:123;");
    sys.AddPrinter("lp3", "1-4", "0a5f", "00d1", "");
    sys.AddPrinter("lp4", "1-5", "", "", "MFG:NoIds;MDL:X;");
    sys.AddPrinter("lp5", "1-6", "", "", "MFG:Named;MDL:Y;");
    QObject::connect(connection.get(), &clsCommuncation::USBGiveFriendlyName, [&](QString& text, QString& guid) {
        if (text.endsWith(u'#' + sys.NodePath("lp5"))) {
            text = QStringLiteral("USB Printer: Profile Printer");
            guid = QStringLiteral("{GUID-5}");
        }
    });

    const QStringList ports = connection->strCreatePortsList(false, false, false, true, true, false, true);
    EXPECT_EQ(ports,
              (QStringList{kAcme, kAcme + " (1)", kAcme + " (2)", "USB Printer: Unknown Printer (VID:0A5F PID:00D1)",
                           "USB Printer: Profile Printer", "Network Device...", "Emulation Mode"}));

    connection->CommSettings->TransmitPort = kAcme + " (2)";
    EXPECT_EQ(connection->TrueUSBName(false), sys.NodePath("lp2"));
    EXPECT_TRUE(connection->TrueUSBParentName(false).endsWith("/usb1/1-3"));

    // The node is matched without regard to case, the port string exactly.
    EXPECT_TRUE(connection->SetUSBTransmitPortBasedOnSetupString(sys.NodePath("lp5").toUpper(), false));
    EXPECT_EQ(connection->CommSettings->TransmitPort(), "USB Printer: Profile Printer");
    connection->CommSettings->TransmitPort = kAcme.toUpper();
    EXPECT_EQ(connection->TrueUSBName(false), QString());

    sys.RemovePrinter("lp1");
    sys.RemovePrinter("lp2");
    sys.AddPrinter("lp6", "1-7", "1234", "0001", "MDL:K1;");
    EXPECT_EQ(connection->strCreatePortsList(false, false, false, true, false, false, false),
              (QStringList{kAcme, "USB Printer: Unknown Printer (VID:0A5F PID:00D1)", "USB Printer: Profile Printer",
                           "USB Printer: Malformed Device Identifier (VID:1234 PID:0001)"}));
    EXPECT_FALSE(connection->SetUSBTransmitPortBasedOnSetupString(sys.NodePath("lp1"), true));
}

TEST_F(ConnectionUsbTest, WritesAndReadsThroughTheNode)
{
    UsePort(kAcme, true);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceUSB);
    EXPECT_GE(connection->GetPortHandle(), 0);

    const QByteArray job("\x1b@label\x00\xff", 10);
    EXPECT_EQ(connection->WriteDataByt(job, int32_t(job.size()), false, false), 0);
    EXPECT_EQ(printer.Read(job.size()), job);

    QByteArray posted;
    QObject::connect(connection.get(), &clsCommuncation::DataPost,
                     [&](const QByteArray& data, int32_t length, const QString&) { posted += data.left(length); });
    printer.Write(QByteArray("\x10\x04\x12", 3));
    EXPECT_TRUE(WaitFor([&] { return posted.size() >= 3; }));
    EXPECT_EQ(posted, QByteArray("\x10\x04\x12", 3));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ConnectionUsbTest, APrinterThatIsGoneOrVanishesIsReportedWithoutAHang)
{
    UsePort(kAcme, true);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    printer.CloseMaster();
    sys.CutNode("lp0");
    answers = {platform::vbAbort};
    EXPECT_EQ(connection->WriteDataByt(QByteArray(32, 'x'), 32, false, false), 1);
    ASSERT_EQ(asked.size(), 1) << "the printer is looked for once without a question";
    EXPECT_TRUE(asked[0].text.startsWith("Quorvel was not able to send data to the USB Printer."));
    EXPECT_TRUE(connection->CancelPrint());

    connection->ClosePorts(false);
    sys.RemovePrinter("lp0");
    asked.clear();
    answers = {platform::vbRetry, platform::vbCancel};
    EXPECT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenFailed);
    ASSERT_EQ(asked.size(), 2) << "Retry looks for the printer again";
    EXPECT_EQ(asked[0].text, "The selected USB port \"" + kAcme +
                                 "\" could not be opened. How would you like to "
                                 "proceed?");
    EXPECT_EQ(asked[0].buttons, platform::MsgButtons::RetryCancel);
}

TEST_F(ConnectionUsbTest, ASecondCopyGetsThePrinterWhenTheHolderLetsGo)
{
    UsePort(kAcme, true);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);

    clsCommuncation second;
    second.CommSettings = connection->CommSettings;
    Bind(second);
    ASSERT_EQ(second.ExplicitOpenPorts(), clsCommuncation::OpenDone);
    EXPECT_EQ(second.CurrentInterface(), clsCommuncation::InterfaceUSB);
    EXPECT_FALSE(connection->bolPortIsOpen) << "the holder closes its port when asked";
    EXPECT_TRUE(asked.isEmpty());

    const QByteArray job("from the second copy");
    EXPECT_EQ(second.WriteDataByt(job, int32_t(job.size()), false, false), 0);
    EXPECT_EQ(printer.Read(job.size()), job);
    second.ClosePorts(false);
}

TEST_F(ConnectionUsbTest, ALockedHolderKeepsThePrinterAndTheClaimantMayGiveUp)
{
    UsePort(kAcme, true);
    connection->LockUSB = true;
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);

    clsCommuncation second;
    second.CommSettings = connection->CommSettings;
    Bind(second);
    answers = {platform::vbCancel, platform::vbCancel};
    EXPECT_EQ(second.ExplicitOpenPorts(), clsCommuncation::OpenFailed);
    ASSERT_GE(asked.size(), 1);
    EXPECT_EQ(asked[0].title, "Quorvel Could Not Claim USB Port");
    EXPECT_EQ(asked[0].buttons, platform::MsgButtons::RetryCancel);
    EXPECT_TRUE(connection->bolPortIsOpen);

    // Once the holder closes, the printer is free for the next claim.
    connection->ClosePorts(false);
    asked.clear();
    EXPECT_EQ(second.ExplicitOpenPorts(), clsCommuncation::OpenDone);
    EXPECT_TRUE(asked.isEmpty());
    second.ClosePorts(false);
}

TEST_F(ConnectionUsbTest, AutoConnectNeedsOpenPortsAndTakesAPrinterThatArrives)
{
    connection->CommSettings->LeavePortsOpen = false;
    connection->setUSBAutoConnect(true);
    EXPECT_FALSE(connection->USBAutoConnect());

    sys.RemovePrinter("lp0");
    UsePort(QString(), true);
    connection->setUSBAutoConnect(true);
    EXPECT_TRUE(connection->USBAutoConnect());
    EXPECT_FALSE(connection->bolPortIsOpen);

    connection->NotifyDeviceGained(sys.NodePath("lp0"));
    EXPECT_FALSE(connection->bolPortIsOpen) << "a node that is no printer present is not taken";

    sys.AddPrinter("lp0", "1-1", "04b8", "0e15", "MFG:Acme;MDL:K1;SN:123;", {}, printer.SlavePath());
    connection->NotifyDeviceGained(sys.NodePath("lp0"));
    EXPECT_TRUE(connection->bolPortIsOpen);
    EXPECT_EQ(connection->CommSettings->TransmitPort(), kAcme);
    EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceUSB);
}

namespace {
// Answers the driver requests as a printer would, for the handle it expects.
class FakeUsbControl final : public platform::UsbPrinterControl {
public:
    explicit FakeUsbControl(int& expectedHandle) : m_expected(expectedHandle) {}
    std::optional<QByteArray> DeviceId(int fd) override
    {
        return fd == m_expected ? std::optional<QByteArray>("MFG:Acme;MDL:K1;SN:9;") : std::nullopt;
    }
    std::optional<uint8_t> LptStatus(int fd) override
    {
        return fd == m_expected ? std::optional<uint8_t>(0x18) : std::nullopt;
    }
    bool SoftReset(int fd) override { return fd == m_expected; }

private:
    int& m_expected;
};
} // namespace

TEST_F(ConnectionUsbTest, DriverRequestsGoToTheOpenPrinterAndFailuresGiveNothing)
{
    UsePort(kAcme, true);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    const int32_t handle = connection->GetPortHandle();
    int32_t bytes = -1;
    // A pseudo-terminal answers none of the printer driver's requests.
    EXPECT_EQ(connection->GetUSBPrintIEEE1284IDStringAsByteArray(handle, bytes), QByteArray());
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(connection->GetIEEE1284FormattedNameString(handle), QString());
    EXPECT_FALSE(connection->USBSoftReset(handle));

    int expected = handle;
    connection->SetUsbPrinterControl(std::make_unique<FakeUsbControl>(expected));
    EXPECT_EQ(connection->GetIEEE1284FormattedNameString(handle), "Acme K1 (SN:9)");
    EXPECT_EQ(connection->GetUSBLPTStatus(handle, bytes), QByteArray(1, '\x18'));
    EXPECT_EQ(bytes, 1);
    EXPECT_TRUE(connection->USBSoftReset(handle));
    EXPECT_EQ(connection->GetUSBDeviceNameDirect(sys.NodePath("lp0")), "Acme K1 (SN:123)");

    expected = -2;
    EXPECT_EQ(connection->GetUSBLPTStatus(handle, bytes), QByteArray());
    EXPECT_EQ(bytes, 0);
}

// A printer that fails while it takes a job: the rest goes once over the node
// opened again, without a question; a second failure asks, and the answer
// decides. What the printers got is always the job's start, each byte once.
TEST_F(ConnectionUsbTest, AFailedWriteReopensOnceThenAsksAndNothingGoesTwice)
{
    QByteArray job(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < job.size(); ++i)
        job[i] = char(i % 251);
    const struct {
        const char* name;
        int losses;
        int answer;
        int32_t result;
        bool whole;
        bool cancelled;
    } cases[] = {
        {"one loss: opened again silently", 1, 0, 0, true, false},
        {"a second loss, Abort", 2, platform::vbAbort, 1, false, true},
        {"a second loss, Ignore", 2, platform::vbIgnore, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<porttest::PseudoTerminal>> printers;
        for (int i = 0; i < 3; ++i) {
            printers.push_back(std::make_unique<porttest::PseudoTerminal>());
            ASSERT_TRUE(printers.back()->MakeRaw());
        }
        const auto plugIn = [&](int index) {
            sys.RemovePrinter("lp0");
            sys.AddPrinter("lp0", "1-1", "04b8", "0e15", "MFG:Acme;MDL:K1;SN:123;", {}, printers[index]->SlavePath());
        };
        plugIn(0);
        UsePort(kAcme, true);
        ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
        connection->BytesWritten = 0;
        connection->ResetCancelPrint();
        asked.clear();
        answers = {c.answer};
        // The printer in use takes what comes; the failing ones go after a part
        // of the job and come back as a fresh node.
        int current = 0;
        QTimer standIn;
        standIn.setInterval(0);
        QObject::connect(&standIn, &QTimer::timeout, [&] {
            if (printers[current]->ReadAvailable().size() < 100'000 || current >= c.losses)
                return;
            printers[current]->CloseMaster();
            plugIn(++current);
        });
        standIn.start();
        const int32_t result = connection->WriteDataByt(job, int32_t(job.size()), false, false);
        standIn.stop();
        const auto received = [&] {
            QByteArray all;
            for (const auto& printer : printers)
                all += printer->ReadAvailable();
            return all;
        };
        if (c.whole) {
            EXPECT_TRUE(WaitFor([&] { return received().size() >= job.size(); }));
        }
        const QByteArray got = received();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(connection->CancelPrint(), c.cancelled);
        EXPECT_EQ(got.size() == job.size(), c.whole) << got.size();
        EXPECT_TRUE(got == job.left(got.size())) << "the job's start, nothing twice and nothing skipped";
        EXPECT_EQ(connection->BytesWritten, got.size()) << "what the printers took, and only that";
        if (c.losses == 1) {
            EXPECT_TRUE(asked.isEmpty()) << asked.value(0).text.toStdString();
            continue;
        }
        ASSERT_EQ(asked.size(), 1) << asked.value(0).text.toStdString() << " | " << asked.value(1).text.toStdString();
        EXPECT_TRUE(asked[0].text.startsWith(
            QStringLiteral("Quorvel was not able to send data to the USB Printer. The error returned was error ")))
            << asked[0].text.toStdString();
        EXPECT_TRUE(asked[0].text.endsWith(QStringLiteral(" Please select an available option.")));
        EXPECT_EQ(asked[0].buttons, platform::MsgButtons::AbortRetryIgnore);
        connection->ClosePorts(false);
    }
}

TEST_F(ConnectionUsbTest, AUsbPrinterIsReadyToWriteWithoutBeingAsked)
{
    UsePort(kAcme, true);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    bool notTestable = true;
    EXPECT_TRUE(connection->ReadyToWrite(notTestable));
    EXPECT_FALSE(notTestable);
}

TEST_F(ConnectionUsbTest, AutoConnectTakesAPrinterPresentAtTheStart)
{
    UsePort(QString(), true);
    connection->CommSettings->USBAutoConnect = true;
    connection->LoadAllSettings();
    connection->StartupPorts();
    EXPECT_TRUE(connection->bolPortIsOpen);
    EXPECT_EQ(connection->CommSettings->TransmitPort(), kAcme);
    EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceUSB);
    EXPECT_TRUE(asked.isEmpty());
}
