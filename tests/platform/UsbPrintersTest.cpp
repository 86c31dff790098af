#include "platform/UsbPrinters.h"
#include "platform/DevicePortIO.h"
#include "platform/Ieee1284Id.h"
#include "platform/UsbClaim.h"
#include "platform/UsbPrinterWatch.h"

#include "support/FileRefusals.h"
#include "support/PseudoTerminal.h"
#include "support/QtPrinters.h"
#include "support/UsbSysfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::UsbPrinterRecord;

using SysfsFixture = porttest::UsbSysfs;

TEST(UsbPrinterListTest, FindsUsblpPrintersInNodeOrderWithTheirIdentity)
{
    SysfsFixture sys;
    sys.AddPrinter("lp10", "1-3", "0a5f", "00d1", "MFG:Zeta;MDL:Z9;");
    sys.AddPrinter("lp0", "1-1", "04b8", "0e15", "MFG:Acme;MDL:K1;SN:123;", "X42");
    sys.AddPrinter("lp2", "1-2", "garbage", "12345", "");
    // Other usbmisc devices and a node whose device has gone are no printers.
    QDir().mkpath(sys.Path() + "/sys/class/usbmisc/hiddev0");
    QDir().mkpath(sys.Path() + "/sys/class/usbmisc/lp7");

    const QList<UsbPrinterRecord> printers = platform::ListUsbPrinters(sys.Roots());

    ASSERT_EQ(printers.size(), 3);
    EXPECT_EQ(printers[0].devicePath, sys.Path() + "/dev/usb/lp0");
    EXPECT_EQ(printers[0].vendorId, "04B8");
    EXPECT_EQ(printers[0].productId, "0E15");
    EXPECT_EQ(printers[0].serialNumber, "X42");
    EXPECT_EQ(printers[0].deviceId, "MFG:Acme;MDL:K1;SN:123;");
    EXPECT_TRUE(printers[0].parentKey.endsWith("/usb1/1-1")) << printers[0].parentKey.toStdString();
    EXPECT_EQ(printers[1].devicePath, sys.Path() + "/dev/usb/lp2");
    EXPECT_EQ(printers[1].vendorId, QString()) << "an attribute that is no 4-digit hex number gives no id";
    EXPECT_EQ(printers[1].productId, QString());
    EXPECT_EQ(printers[2].devicePath, sys.Path() + "/dev/usb/lp10");
}

TEST(UsbPrinterListTest, NoUsbmiscClassGivesNoPrinters)
{
    QTemporaryDir empty;
    EXPECT_TRUE(platform::ListUsbPrinters({empty.path(), empty.path()}).isEmpty());
}

TEST(UsbPrinterListTest, DeviceIdReplyIsCheckedAgainstItsLengthPrefix)
{
    struct Case {
        QByteArray reply;
        std::optional<QByteArray> id;
    };
    const Case cases[] = {
        {QByteArray("\x00\x0dMFG:A;MDL:B", 13) + QByteArray(20, '\0'), QByteArray("MFG:A;MDL:B")},
        {QByteArray("\x00\x02", 2), QByteArray()},
        {QByteArray("\x00\x01MFG", 5), std::nullopt},
        {QByteArray("\xff\xffMFG:A", 7), std::nullopt},
        {QByteArray("\x00", 1), std::nullopt},
        {QByteArray(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::DeviceIdFromReply(c.reply), c.id) << c.reply.toHex().constData();
}

TEST(Ieee1284NameTest, NamesThePrinterFromItsKeys)
{
    struct Case {
        QByteArray id;
        QString name;
    };
    const Case cases[] = {
        {"MFG:Acme;MDL:K1;SN:123;", "Acme K1 (SN:123)"},
        {"MANUFACTURER:Acme;MODEL:K1;", "Acme K1"},
        {"MFR:Acme;CMD:ESC;MDL:K1", "Acme K1"},
        {"MFG:Acme ;MDL:K1;", "Acme K1"},
        {"MDL:K1;", "Malformed Device Identifier"},
        {"MFG:;MDL:K1;", "Malformed Device Identifier"},
        {"MFG:Acme", "Malformed Device Identifier"},
        {"mfg:Acme;MDL:K1;", "Malformed Device Identifier"},
        {"MFG:Old;MFG:New;MDL:K1;", "New K1"},
        {";;;:::;MFG:A:B:C;", "A "},
        {QByteArray("MFG:\xc4rger;MDL:K1;"), QString::fromUtf8("\xc3\x84rger K1")},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::Ieee1284DisplayName(c.id), c.name) << c.id.constData();
}

class UsbClaimTest : public ::testing::Test {
protected:
    QString Folder() const { return m_dir.path() + "/claims"; }
    QTemporaryDir m_dir;
};

TEST_F(UsbClaimTest, OneHolderAtATimeAndTheRequestReachesIt)
{
    platform::UsbClaim first(Folder(), "lp0");
    platform::UsbClaim second(Folder(), "lp0");
    platform::UsbClaim third(Folder(), "lp0");
    platform::UsbClaim otherPrinter(Folder(), "lp1");

    ASSERT_TRUE(first.TryHold());
    EXPECT_FALSE(second.TryHold());
    EXPECT_TRUE(otherPrinter.TryHold());

    ASSERT_EQ(second.BeginClaim(), platform::UsbClaim::Begin::Started);
    EXPECT_EQ(third.BeginClaim(), platform::UsbClaim::Begin::OtherClaimant);
    EXPECT_FALSE(first.ReleaseRequested());
    ASSERT_TRUE(second.RequestRelease());
    EXPECT_TRUE(first.ReleaseRequested());
    EXPECT_FALSE(otherPrinter.ReleaseRequested());

    first.ReleaseHold();
    EXPECT_FALSE(first.Holds());
    ASSERT_TRUE(second.TryHold());
    EXPECT_FALSE(second.ReleaseRequested()) << "the new holder must not hear the request it answered";
    second.EndClaim();
    EXPECT_EQ(third.BeginClaim(), platform::UsbClaim::Begin::Started);

    const QFileInfo folder(Folder());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0)
        << "other users may neither read nor set the claim files";
}

TEST_F(UsbClaimTest, AHolderThatDiesLetsGo)
{
    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::UsbClaim holder(Folder(), "lp0");
        const char held = holder.TryHold() ? 'y' : 'n';
        (void)!::write(fromChild[1], &held, 1);
        char go = 0;
        (void)!::read(toChild[0], &go, 1);
        // Ends without letting go, as a crash would.
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(fromChild[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    platform::UsbClaim claimant(Folder(), "lp0");
    EXPECT_FALSE(claimant.TryHold());
    ASSERT_TRUE(claimant.RequestRelease());
    (void)!::write(toChild[1], "x", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
        ::close(fd);

    EXPECT_TRUE(claimant.TryHold());
    EXPECT_FALSE(claimant.ReleaseRequested());
}

TEST_F(UsbClaimTest, AClaimWithoutAUsableFolderFails)
{
    QFile blocker(Folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::UsbClaim claim(Folder(), "lp0");
    EXPECT_EQ(claim.BeginClaim(), platform::UsbClaim::Begin::Failed);
    EXPECT_FALSE(claim.TryHold());
}

// A pseudo-terminal in raw mode stands in for the printer node.
class UsbPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (m_printer.SlavePath().isEmpty())
            GTEST_SKIP() << "no pseudo-terminal available";
        ASSERT_TRUE(m_printer.MakeRaw());
    }

    porttest::PseudoTerminal m_printer;
    platform::DevicePortIO m_io;
};

TEST_F(UsbPortTest, WritesReachThePrinterAndWhatItSendsCanBeRead)
{
    ASSERT_EQ(m_io.OpenUsbPrinter(m_printer.SlavePath(), 1000), 0);
    const QByteArray job("\x1b@Hello\r\n", 9);
    EXPECT_EQ(m_io.SendBytes(job), job.size());
    EXPECT_EQ(m_printer.Read(job.size()), job);

    m_printer.Write(QByteArray("STATUS\x00\x01", 8));
    m_io.SetReceiveTimeout(2000);
    EXPECT_EQ(m_io.ReceiveString(8), QByteArray("STATUS\x00\x01", 8));
    EXPECT_GE(m_io.PortHandle(), 0);
}

TEST_F(UsbPortTest, APrinterThatVanishesEndsTheWriteWithoutAHang)
{
    ASSERT_EQ(m_io.OpenUsbPrinter(m_printer.SlavePath(), 0), 0);
    m_printer.CloseMaster();
    EXPECT_LT(m_io.SendBytes(QByteArray(64, 'x')), 64);
}

TEST(UsbPortOpenTest, AFailedOpenReportsItsReason)
{
    platform::DevicePortIO io;
    QTemporaryDir dir;
    EXPECT_EQ(io.OpenUsbPrinter(dir.path() + "/usb/lp9", 0), ENOENT);
    QFile node(dir.path() + "/lp0");
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    const qvtest::ClosedPath closed(node.fileName(), QFileDevice::Permissions());
    if (!closed.Failure().isEmpty())
        GTEST_SKIP() << closed.Failure().toStdString();
    EXPECT_EQ(io.OpenUsbPrinter(node.fileName(), 0), EACCES);
}

} // namespace

namespace {

TEST(UsbPrinterWatchTest, ReportsPrintersThatArriveAndGo)
{
    porttest::UsbSysfs sys;
    sys.AddPrinter("lp0", "1-1", "04b8", "0e15", "MFG:Acme;MDL:K1;");
    platform::UsbPrinterWatch watch(sys.Roots());
    QStringList arrived;
    QStringList removed;
    QObject::connect(&watch, &platform::UsbPrinterWatch::PrinterArrived,
                     [&](const QString& path) { arrived.append(path); });
    QObject::connect(&watch, &platform::UsbPrinterWatch::PrinterRemoved,
                     [&](const QString& path) { removed.append(path); });

    watch.Rescan();
    EXPECT_TRUE(arrived.isEmpty()) << "printers present at the start are known already";

    sys.AddPrinter("lp1", "1-2", "04b8", "0e15", "MFG:Acme;MDL:K1;");
    sys.RemovePrinter("lp0");
    watch.Rescan();
    EXPECT_EQ(arrived, QStringList{sys.NodePath("lp1")});
    EXPECT_EQ(removed, QStringList{sys.NodePath("lp0")});

    watch.Rescan();
    EXPECT_EQ(arrived.size(), 1);
    EXPECT_EQ(removed.size(), 1);
}

} // namespace
