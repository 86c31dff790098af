// The device lister over a fixture of port nodes.

#include "comm/clsDevLister.h"

#include <gtest/gtest.h>

namespace {

clsDevLister::PortSource Fixture()
{
    return {
        [] {
            return QList<platform::PortDevice>{{QStringLiteral("COM10:"), QStringLiteral("/dev/ttyUSB7")},
                                               {QStringLiteral("COM2:"), QStringLiteral("/dev/ttyS1")},
                                               {QStringLiteral("COM1:"), QStringLiteral("/dev/ttyS0")}};
        },
        [] {
            return QList<platform::PortDevice>{{QStringLiteral("LPT1:"), QStringLiteral("/dev/lp0")}};
        },
        [](const QString& path) { return path == u"/dev/ttyUSB7" ? QStringLiteral("FT232R USB UART") : QString(); }};
}

} // namespace

TEST(clsDevListerTest, ThePortsClassListsEveryPortInNaturalOrderWithItsDescription)
{
    clsDevLister lister(Fixture());
    QList<clsGUID_Storage> classes{clsGUID_Storage()};
    EXPECT_EQ(lister.GetGUIDByName(QStringLiteral("Modems"), classes), QStringLiteral("Incorrect class name"));
    ASSERT_EQ(classes.size(), 1) << "left untouched";
    EXPECT_EQ(classes.at(0), clsGUID_Storage());

    ASSERT_EQ(lister.GetGUIDByName(QStringLiteral("Ports"), classes), QStringLiteral("OK"));
    ASSERT_EQ(classes.size(), 1);
    EXPECT_EQ(classes.at(0).ToString(QStringLiteral("-")),
              QStringLiteral("4D36E978-E325-11CE-BF-C1-08-00-2B-E1-03-18"));

    const clsGUID_Storage otherClass(0x4D36E979, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18});
    EXPECT_EQ(lister.AddToList(otherClass, true), QStringLiteral("OK"));
    EXPECT_EQ(lister.ListCount(), 0) << "a class without devices adds nothing";

    EXPECT_EQ(lister.AddToList(classes.at(0), true), QStringLiteral("OK"));
    lister.SortList();
    ASSERT_EQ(lister.ListCount(), 4);
    const QStringList expected[] = {
        {"COM1", "/dev/ttyS0", "Communications Port"},
        {"COM2", "/dev/ttyS1", "Communications Port"},
        {"COM10", "FT232R USB UART at /dev/ttyUSB7", "FT232R USB UART"},
        {"LPT1", "/dev/lp0", "Printer Port"},
    };
    for (int32_t i = 1; i <= lister.ListCount(); ++i) {
        const clsDevInfo_Storage& device = lister.Item(i);
        EXPECT_EQ(device.PortNameRegEntry, expected[i - 1].at(0));
        EXPECT_EQ(device.SPDRP_DEVICEDESC, expected[i - 1].at(1));
        EXPECT_EQ(device.GetName(), expected[i - 1].at(2));
        EXPECT_TRUE(device.Info_ClassGUID.IsEqual(classes.at(0)));
    }
    lister.ListClear();
    EXPECT_EQ(lister.ListCount(), 0);
}

TEST(clsDevListerTest, TextHelpers)
{
    EXPECT_EQ(clsDevLister::PadStr(QStringLiteral("7"), 4, QStringLiteral("0")), QStringLiteral("0007"));
    EXPECT_EQ(clsDevLister::PadStr(QStringLiteral("ABCD"), 4, QStringLiteral("0")), QStringLiteral("ABCD"));
    EXPECT_EQ(clsDevLister::StrTrimToNull(QStringLiteral("COM1")), QStringLiteral("COM1"));
    EXPECT_EQ(clsDevLister::StrTrimToNull(QString::fromUtf16(u"COM1\0junk", 9)), QStringLiteral("COM1"));
    clsDevInfo_Storage device;
    device.SPDRP_DEVICEDESC = QStringLiteral("Printer Port");
    EXPECT_EQ(device.GetName(), QStringLiteral("Printer Port")) << "no friendly name: the description";
}
