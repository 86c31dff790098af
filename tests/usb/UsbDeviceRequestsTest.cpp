// What a device's usbfs node answers: hub descriptors and string descriptors
// taken apart, and the language a device's texts are asked for in.

#include "usb/UsbDeviceRequests.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(UsbDeviceRequestsTest, AHubDescriptorGivesItsPowerModesTimesAndCompoundFlag)
{
    const struct {
        QByteArray bytes;
        bool valid;
        quint8 switching;
        quint8 overCurrent;
        bool compound;
        qint32 powerOn;
        qint32 current;
    } cases[] = {
        // wHubCharacteristics 0x0000: ganged, global; 50 x 2 ms, 100 mA.
        {QByteArray("\x09\x29\x04\x00\x00\x32\x64\x00\xff", 9), true, 0, 0, false, 50, 100},
        // 0x000D: individual switching, compound, individual over-current.
        {QByteArray("\x09\x29\x04\x0d\x00\x0a\x00\x00\xff", 9), true, 1, 1, true, 10, 0},
        // 0x0012 / 0x001B: both "no" codes of each mode read as none; the SuperSpeed form.
        {QByteArray("\x0c\x2a\x04\x12\x00\x0a\x00\x00\x00\x00\x00\x00", 12), true, 2, 2, false, 10, 0},
        {QByteArray("\x09\x29\x02\x1b\x00\xff\xff\x00\xff", 9), true, 2, 2, false, 255, 255},
        {QByteArray("\x09\x02\x04\x00\x00\x32\x64\x00\xff", 9), false, 0, 0, false, 0, 0},
        {QByteArray("\x06\x29\x04\x00\x00\x32", 6), false, 0, 0, false, 0, 0},
        {QByteArray("\x0a\x29\x04\x00\x00\x32\x64\x00\xff", 9), false, 0, 0, false, 0, 0},
        {QByteArray(), false, 0, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const std::optional<USBHubDescriptorFields> fields = UsbDeviceRequests::ParseHubDescriptor(c.bytes);
        ASSERT_EQ(fields.has_value(), c.valid);
        if (!fields)
            continue;
        EXPECT_EQ(fields->PowerSwitchingMode, c.switching);
        EXPECT_EQ(fields->OverCurrentMode, c.overCurrent);
        EXPECT_EQ(fields->IsCompoundDevice, c.compound);
        EXPECT_EQ(fields->PowerOnToPowerGood, c.powerOn);
        EXPECT_EQ(fields->HubControlCurrent, c.current);
    }
}

TEST(UsbDeviceRequestsTest, AStringDescriptorIsReadAsFarAsItsLengthSays)
{
    EXPECT_EQ(UsbDeviceRequests::ParseString(QByteArray("\x08\x03K\x00\xf6\x00n\x00rest", 12)), QStringLiteral(u"Kön"));
    EXPECT_EQ(UsbDeviceRequests::ParseString(QByteArray("\x02\x03", 2)), QString());
    for (const QByteArray& bad : {QByteArray("\x08\x03K\x00", 4), QByteArray("\x04\x02K\x00", 4), QByteArray("\x03", 1),
                                  QByteArray("\x01\x03", 2)})
        EXPECT_FALSE(UsbDeviceRequests::ParseString(bad)) << bad.toHex().toStdString();
}

TEST(UsbDeviceRequestsTest, AStringDescriptorsTextEndsAtItsFirstNulUnit)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("\x08\x03K\x00\x00\x00n\x00", 8), QStringLiteral("K")},
        {QByteArray("\x0a\x03P\x00\x31\x00\x00\x00\x00\x00", 10), QStringLiteral("P1")},
        {QByteArray("\x06\x03\x00\x00X\x00", 6), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsbDeviceRequests::ParseString(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

TEST(UsbDeviceRequestsTest, TheLanguageIsTheDevicesOnlyOneOrTheBestListedCandidate)
{
    const auto choose = UsbDeviceRequests::ChooseLanguage;
    EXPECT_EQ(choose({}, 0x0409, 0x0407, 0x0407, 0x0407), 0x0409) << "none listed: the one asked for";
    EXPECT_EQ(choose({0x0407}, 0, 0x0409, 0x0409, 0x0409), 0x0407) << "the only one, whatever was asked";
    // The locale's language comes before US English, both before the device's order.
    EXPECT_EQ(choose({0x0409, 0x0407}, 0, 0x0407, 0x0407, 0x0407), 0x0407);
    EXPECT_EQ(choose({0x040C, 0x0409}, 0, 0x0407, 0x0407, 0x0407), 0x0409);
    EXPECT_EQ(choose({0x040C, 0x0410}, 0, 0x0407, 0x0407, 0x0407), 0x040C) << "no candidate listed: the first";
    // The walk stops at the language asked for.
    EXPECT_EQ(choose({0x0410, 0x0407, 0x0409}, 0x0407, 0x0409, 0x0409, 0x0409), 0x0410);

    EXPECT_EQ(UsbDeviceRequests::LanguageId(QLocale(QLocale::English, QLocale::UnitedStates)), 0x0409);
    EXPECT_EQ(UsbDeviceRequests::LanguageId(QLocale(QLocale::English, QLocale::UnitedKingdom)), 0x0809);
    EXPECT_EQ(UsbDeviceRequests::LanguageId(QLocale(QLocale::German, QLocale::Germany)), 0x0407);
    EXPECT_EQ(UsbDeviceRequests::LanguageId(QLocale::c()), 0);
}

TEST(UsbDeviceRequestsTest, ANodeThisUserMayNotWriteTakesNoRequests)
{
    const UsbDeviceRequests missing(QDir::tempPath() + QStringLiteral("/no-such-dev"), 1, 1);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.HubDescriptor(false));
    EXPECT_TRUE(missing.Languages().isEmpty());
    EXPECT_FALSE(missing.String(1, 0x0409));
    EXPECT_FALSE(UsbDeviceRequests(QStringLiteral("/dev"), 0, 1).IsOpen()) << "no bus 0";
}

// A root hub that this user may send requests to describes itself.
TEST(UsbDeviceRequestsTest, AnOpenRootHubAnswersForItsDescriptor)
{
    for (const QString& bus : QDir(QStringLiteral("/dev/bus/usb")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const UsbDeviceRequests rootHub(QStringLiteral("/dev"), bus.toInt(), 1);
        if (!rootHub.IsOpen())
            continue;
        const bool superSpeed = rootHub.HubDescriptor(true).has_value();
        EXPECT_TRUE(superSpeed || rootHub.HubDescriptor(false).has_value()) << bus.toStdString();
        return;
    }
    GTEST_SKIP() << "no USB root hub here that this user may send requests to";
}

} // namespace
