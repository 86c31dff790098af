#include "printer/mdlUSBIdentification.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString kKioskPath =
    QStringLiteral("\\\\?\\usb#vid_0a5f&pid_0080#12345678#{28d78fad-5a12-11d1-ae5b-0000f8031e3b}");

QString DevicePath(const QString& pid, const QString& serial = QStringLiteral("12345678"))
{
    return QStringLiteral("\\\\?\\usb#vid_0a5f&pid_") + pid + u'#' + serial + QStringLiteral("#{28d78fad}");
}

USBPrinterClaim Claim(const QString& name, const QString& vendors, const QString& products)
{
    return {name, name.toUpper().leftJustified(32, u'0'), vendors, products};
}

QString Identify(const QList<USBPrinterClaim>& profiles, const QString& path, QString* guid = nullptr,
                 bool forceSerial = false, const QString& deviceName = {})
{
    QString ignored = QStringLiteral("previous");
    const USBPrinterIdentifier identifier(profiles, forceSerial, [deviceName](const QString&) { return deviceName; });
    return identifier.IdentifyUSBPrinter(path, guid ? *guid : ignored);
}

TEST(USBIdentificationTest, DevicePathGivesUpperCaseIdsAndTheSerialWithDashes)
{
    const USBDeviceIds ids = ParseUSBDevicePath(DevicePath(QStringLiteral("00a1"), QStringLiteral("6&1a2b3c&0&1")));
    EXPECT_EQ(ids.VID, "0A5F");
    EXPECT_EQ(ids.PID, "00A1");
    EXPECT_EQ(ids.Serial, "6-1A2B3C-0-1");

    const USBDeviceIds noSerialEnd = ParseUSBDevicePath(QStringLiteral("usb#VID_0A5F&PID_0080#1234"));
    EXPECT_EQ(noSerialEnd.PID, "0080");
    EXPECT_EQ(noSerialEnd.Serial, "");

    const USBDeviceIds tooShort = ParseUSBDevicePath(QStringLiteral("usb#vid_0a5f"));
    EXPECT_EQ(tooShort.VID, "");
    EXPECT_EQ(tooShort.PID, "");
}

TEST(USBIdentificationTest, NamesAndSerialNumbersFollowTheProductEntry)
{
    const struct {
        const char* products;
        const char* expected;
    } cases[] = {
        {"0080~SN:Kiosk Printer", "USB Printer: Kiosk Printer (12345678)"},
        {"0080:Kiosk Printer~SN", "USB Printer: Kiosk Printer~SN (12345678)"},
        {"0080:Kiosk Printer", "USB Printer: Kiosk Printer"},
        {"0080", "USB Printer: Quorvel K80"},
        {"~SN,0080:Kiosk Printer", "USB Printer: Kiosk Printer (12345678)"},
        {"*", "USB Printer: Quorvel K80"},
        {"008?,-0081:Never", "USB Printer: Quorvel K80"},
        {"0081:Other", ""},
        {"-0080,0080:Again", "USB Printer: Again"},
        {"0080:Excluded,-0080", ""},
    };
    for (const auto& c : cases) {
        const QString expected = *c.expected ? QString::fromUtf8(c.expected) : kKioskPath;
        EXPECT_EQ(
            Identify({Claim(QStringLiteral("Quorvel K80"), QStringLiteral("0A5F"), QString::fromUtf8(c.products))},
                     kKioskPath),
            expected)
            << c.products;
    }
}

TEST(USBIdentificationTest, WildcardsAndExclusionsDecideTheProduct)
{
    const QList<USBPrinterClaim> profiles = {
        Claim(QStringLiteral("K80"), QStringLiteral("0A5F"), QStringLiteral("008?,-0081"))};
    EXPECT_EQ(Identify(profiles, DevicePath(QStringLiteral("0080"))), "USB Printer: K80");
    EXPECT_EQ(Identify(profiles, DevicePath(QStringLiteral("0081"))), DevicePath(QStringLiteral("0081")));
    EXPECT_EQ(Identify(profiles, DevicePath(QStringLiteral("0090"))), DevicePath(QStringLiteral("0090")));
}

TEST(USBIdentificationTest, VendorListsMatchExactlyWithWildcardsAndExclusions)
{
    const struct {
        const char* vendors;
        bool claims;
    } cases[] = {
        {"0A5F", true},      {"0a5f", false},       {"0A5?", true},  {"*", true}, {"*,-0A5F", false},
        {"1234,0A5F", true}, {"0A5F,-0A5?", false}, {"1234", false}, {"", false},
    };
    for (const auto& c : cases) {
        const QString path = DevicePath(QStringLiteral("0080"));
        const QString result =
            Identify({Claim(QStringLiteral("K80"), QString::fromUtf8(c.vendors), QStringLiteral("0080"))}, path);
        EXPECT_EQ(result != path, c.claims) << c.vendors;
    }
}

TEST(USBIdentificationTest, TheHighestPriorityWinsAndOtherwiseTheLastClaim)
{
    const QString path = DevicePath(QStringLiteral("0080"));
    QString guid;
    EXPECT_EQ(Identify({Claim(QStringLiteral("A"), QStringLiteral("0A5F"), QStringLiteral("0080~P5:First")),
                        Claim(QStringLiteral("B"), QStringLiteral("0A5F"), QStringLiteral("0080:Second"))},
                       path, &guid),
              "USB Printer: First");
    EXPECT_EQ(guid, Claim(QStringLiteral("A"), {}, {}).PrinterGUID);

    EXPECT_EQ(Identify({Claim(QStringLiteral("A"), QStringLiteral("0A5F"), QStringLiteral("0080:First")),
                        Claim(QStringLiteral("B"), QStringLiteral("0A5F"), QStringLiteral("0080:Second"))},
                       path, &guid),
              "USB Printer: Second");
    EXPECT_EQ(guid, Claim(QStringLiteral("B"), {}, {}).PrinterGUID);

    EXPECT_EQ(Identify({Claim(QStringLiteral("A"), QStringLiteral("0A5F"), QStringLiteral("0080~P2:Low")),
                        Claim(QStringLiteral("B"), QStringLiteral("0A5F"), QStringLiteral("0080~P7~SN:High"))},
                       path),
              "USB Printer: High (12345678)");

    // A raised priority holds even when its own profile then excludes the device.
    EXPECT_EQ(Identify({Claim(QStringLiteral("A"), QStringLiteral("0A5F"), QStringLiteral("0080:First")),
                        Claim(QStringLiteral("B"), QStringLiteral("0A5F"), QStringLiteral("0080~P3:Gone,-0080")),
                        Claim(QStringLiteral("C"), QStringLiteral("0A5F"), QStringLiteral("0080:Third"))},
                       path),
              "USB Printer: First");
}

TEST(USBIdentificationTest, UnclaimedDevicesKeepTheirPathAndTheGUID)
{
    QString guid = QStringLiteral("KEEP");
    const QString path = DevicePath(QStringLiteral("0080"));
    EXPECT_EQ(Identify({Claim(QStringLiteral("K"), QStringLiteral("1234"), QStringLiteral("*")),
                        Claim(QStringLiteral("L"), QStringLiteral("0A5F"), QString())},
                       path, &guid),
              path);
    EXPECT_EQ(guid, "KEEP");
}

TEST(USBIdentificationTest, TheDeviceNamesItselfWhenAskedAndTheEntryHasNoName)
{
    const QList<USBPrinterClaim> asking = {
        Claim(QStringLiteral("Profile"), QStringLiteral("0A5F"), QStringLiteral("*,!"))};
    const QString path = DevicePath(QStringLiteral("0080"));
    EXPECT_EQ(Identify(asking, path, nullptr, false, QStringLiteral("QRV K80")), "USB Printer: QRV K80");
    EXPECT_EQ(Identify(asking, path, nullptr, false, QString()), "USB Printer: Profile");
    const QList<USBPrinterClaim> named = {
        Claim(QStringLiteral("Profile"), QStringLiteral("0A5F"), QStringLiteral("!,0080:Named"))};
    EXPECT_EQ(Identify(named, path, nullptr, false, QStringLiteral("QRV K80")), "USB Printer: Named");
    const QList<USBPrinterClaim> silent = {
        Claim(QStringLiteral("Profile"), QStringLiteral("0A5F"), QStringLiteral("*"))};
    EXPECT_EQ(Identify(silent, path, nullptr, false, QStringLiteral("QRV K80")), "USB Printer: Profile");
}

TEST(USBIdentificationTest, TheForceSerialOptionAlwaysShowsTheSerial)
{
    const QList<USBPrinterClaim> profiles = {
        Claim(QStringLiteral("K80"), QStringLiteral("0A5F"), QStringLiteral("0080"))};
    EXPECT_EQ(Identify(profiles, DevicePath(QStringLiteral("0080"), QStringLiteral("ab&1")), nullptr, true),
              "USB Printer: K80 (AB-1)");
}

} // namespace
