// Detection over pseudo-terminals with fake kiosk printers at their far ends:
// the line settings are scanned until a printer answers, the answer is held
// against the descriptions, and the printer found can become the transmit port.

#include "support/ConnectionFixture.h"
#include "support/FakeKioskPrinter.h"

#include <gtest/gtest.h>

namespace {

const QString kKioskGuid = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
const QString kOtherGuid = QStringLiteral("{66666666-2222-3333-4444-555555555555}");

class PrinterDetectionTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        connection->DetectableDescriptions = [] {
            return QList<DetectableDescription>{{kKioskGuid, 1, QStringLiteral("K80")},
                                                {kOtherGuid, 0, QStringLiteral("K80")}};
        };
        connection->SelectPrinterProfile = [this](const QString& guid) {
            selected << guid;
            return true;
        };
    }
    QStringList selected;
};

TEST_F(PrinterDetectionTest, TheScanReachesThePrintersSpeedAndItBecomesTheTransmitPort)
{
    qvtest::FakeKioskPrinter printer(B19200, QByteArray("\x00\x0bKIOSK K80 1", 13));
    ASSERT_FALSE(printer.SlavePath().isEmpty());
    connection->SetDetectSerialPorts({printer.SlavePath()});
    QList<clsDetectedPrinter> found;

    ASSERT_TRUE(connection->AutoDetectPrinter(clsCommuncation::InterfaceSerial, QString(), true, found));

    ASSERT_EQ(found.size(), 1) << "the mode-0 description wants the answer whole";
    EXPECT_EQ(found[0].strPrinterName, printer.SlavePath());
    EXPECT_EQ(found[0].strGUID, kKioskGuid);
    EXPECT_EQ(found[0].strBaud, QStringLiteral("19200"));
    EXPECT_EQ(found[0].strDataBits, QStringLiteral("8"));
    EXPECT_EQ(found[0].strParity, QStringLiteral("None"));
    EXPECT_EQ(found[0].enuInterface, clsCommuncation::InterfaceSerial);
    EXPECT_EQ(printer.Enquiries(), 4) << "9600, 115200 and 57600 went unanswered first";
    EXPECT_EQ(selected, QStringList{kKioskGuid});
    EXPECT_EQ(connection->CommSettings->TransmitPort(), printer.SlavePath());
    EXPECT_EQ(connection->CommSettings->BaudRate(), 19200);
}

TEST_F(PrinterDetectionTest, GarbageSilenceAndAFilterThatPassesNothingFindNoPrinter)
{
    qvtest::FakeKioskPrinter garbage(B9600, QByteArray("\xff\xfe\x00garbage\x1b", 11));
    qvtest::FakeKioskPrinter silent(B9600, QByteArray());
    qvtest::FakeKioskPrinter kiosk(B9600, QByteArray("K80"));
    connection->CommSettings->TransmitPort = QStringLiteral("EMU: Emulation Mode");
    QList<clsDetectedPrinter> found;

    connection->SetDetectSerialPorts({garbage.SlavePath(), silent.SlavePath()});
    EXPECT_FALSE(connection->AutoDetectPrinter(clsCommuncation::InterfaceSerial, QStringLiteral("*"), true, found));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(garbage.Enquiries(), 42) << "every line setting was tried";

    connection->SetDetectSerialPorts({kiosk.SlavePath()});
    EXPECT_FALSE(connection->AutoDetectPrinter(clsCommuncation::InterfaceSerial, QStringLiteral("9999"), true, found));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_EQ(connection->CommSettings->TransmitPort(), QStringLiteral("EMU: Emulation Mode"));

    EXPECT_TRUE(connection->AutoDetectPrinter(clsCommuncation::InterfaceSerial, QStringLiteral("1111"), false, found));
    EXPECT_EQ(found.size(), 1);
    EXPECT_EQ(connection->CommSettings->TransmitPort(), QStringLiteral("EMU: Emulation Mode")) << "not connected";
}

TEST(PrinterChoiceText, NamesTheProfileThePortAndTheSerialSettingsItAnsweredAt)
{
    const struct {
        clsDetectedPrinter printer;
        const char* text;
    } cases[] = {
        {{"/dev/ttyS0", "/dev/ttyS0", "{G}", "19200", "8", "None", 1, {}}, "Kiosk on /dev/ttyS0 (19200, 8, No Parity)"},
        {{"/dev/ttyS1", "/dev/ttyS1", "{G}", "9600", "7", "Even", 1, {}}, "Kiosk on /dev/ttyS1 (9600, 7, Even)"},
        {{"USB001", "/dev/usb/lp0", "{G}", {}, {}, {}, 4, {}}, "Kiosk on USB001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detection::ChoiceText(QStringLiteral("Kiosk"), c.printer), QString::fromLatin1(c.text));
}

} // namespace
