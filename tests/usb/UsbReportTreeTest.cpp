// What the report tree shows of a node list: order, keys, captions, pictures
// and the device that is selected.

#include "UsbReportFixture.h"

#include "usb/UsbReportTree.h"

#include <gtest/gtest.h>

using namespace usbtest;

namespace {

QStringList Rows(const UsbReportTree& tree)
{
    QStringList rows;
    for (const UsbTreeEntry& entry : tree.Entries)
        rows.append(entry.Key + " < " + entry.ParentKey + " | " + entry.ImageKey + " | " + entry.Caption);
    return rows;
}

TEST(UsbReportTreeTest, ShowsEveryNodeInTreeOrderWithItsCaptionAndPicture)
{
    // Nodes added in the enumeration's order (the hub expanded before the
    // root hub's second port) still show in port order.
    NodeListBuilder b;
    const qint32 controller = b.AddController({USBNullIndex, "", "", "", "", "xHCI", "usb1"}, 0);
    const qint32 rootHub = b.AddRootHub({}, controller);
    const qint32 port1 = b.AddPort({"usb1", 1, true, USBConnectionStatus::DeviceConnected}, rootHub);
    const qint32 port2 = b.AddPort({"usb1", 2, false, USBConnectionStatus::NoDeviceConnected}, rootHub);
    const qint32 hub = b.AddHub(SampleHub(), port1);
    const qint32 hubPort = b.AddPort({"1-1", 1, true, USBConnectionStatus::DeviceFailedEnumeration}, hub);
    const qint32 printer = b.AddDevice(SamplePrinter(), hubPort);
    const qint32 parent = b.AddMIParent(port2);
    ASSERT_EQ(printer, 7);
    ASSERT_EQ(parent, 8);

    EXPECT_EQ(Rows(BuildUsbReportTree(b.list, "Local Computer", QString())),
              QStringList({"N0 <  | I1 | Local Computer", "N1 < N0 | I2 | xHCI (Host Controller)",
                           "N2 < N1 | I3 | Root Hub", "N3 < N2 | cI4 | Port 1 (Connected)", "N5 < N3 | I5 | hub (Hub)",
                           "N6 < N5 | cI4 | Port 1 (Connected)",
                           "N7 < N6 | I7 | NORVALE KP-300 Kiosk Printer  [Handled by usblp]", "N4 < N2 | I4 | Port 2",
                           "N8 < N4 | I6 | Multi-Interface Parent"}));
    EXPECT_TRUE(BuildUsbReportTree(USBNodeList(), "Local Computer", QString()).Entries.isEmpty());
}

TEST(UsbReportTreeTest, DeviceCaptions)
{
    const struct {
        const char* manufacturer;
        const char* product;
        const char* driver;
        const char* caption;
    } cases[] = {
        {"printer", "Printer X", "usblp", "Printer X  [Handled by usblp]"},
        {" Keys Ltd ", " Compact Keyboard ", "usbhid", "Keys Ltd Compact Keyboard [Handled by usbhid]"},
        {"", "Gadget", "drv", "Gadget  [Handled by drv]"},
        {"", "", "drv", "  [Handled by drv]"},
        {"Maker", "Gadget", "", "Device"},
    };
    for (const auto& c : cases) {
        USBDeviceInfo device;
        device.DeviceDescriptor.Manufacturer = c.manufacturer;
        device.DeviceDescriptor.Product = c.product;
        device.DriverDescription = c.driver;
        EXPECT_EQ(UsbDeviceCaption(device), c.caption) << c.manufacturer << "/" << c.product;
    }
    USBHubNodeInfo hub;
    NodeListBuilder b;
    b.AddHub(hub, 0);
    EXPECT_EQ(BuildUsbReportTree(b.list, "", QString()).Entries[1].Caption, "Hub");
}

TEST(UsbReportTreeTest, SelectsTheLastDeviceInTreeOrderWhoseDriverKeyMatches)
{
    SampleNodes nodes;
    USBNodeList list = SampleList(&nodes);
    EXPECT_EQ(BuildUsbReportTree(list, "", kPrinterKey).SelectKey, "N" + QString::number(nodes.printer));
    EXPECT_EQ(BuildUsbReportTree(list, "", kPrinterKey.toUpper()).SelectKey, "");
    // Every device has a key, so an empty key selects none; hubs never count.
    EXPECT_EQ(BuildUsbReportTree(list, "", QString()).SelectKey, "");
    list.Data.Hubs[0].Device.DriverKeyName.clear();
    EXPECT_EQ(BuildUsbReportTree(list, "", QString()).SelectKey, "");
    list.Data.Devices[0].DriverKeyName.clear();
    list.Data.Devices[1].DriverKeyName.clear();
    EXPECT_EQ(BuildUsbReportTree(list, "", QString()).SelectKey, "N" + QString::number(nodes.keyboard));
}

TEST(UsbReportTreeTest, ADamagedListStillEnds)
{
    USBNodeList list = SampleList();
    // A sibling chain that loops back, and a parent that points outside.
    list.Nodes[3].NextSibling = 2;
    list.Nodes[9].Parent = 4000;
    EXPECT_LE(BuildUsbReportTree(list, "", QString()).Entries.size(), list.NodeCount);
}

TEST(UsbReportTreeTest, NodeKeys)
{
    EXPECT_EQ(UsbNodeIndexOfKey("N0"), 0);
    EXPECT_EQ(UsbNodeIndexOfKey("N17"), 17);
    for (const char* key : {"", "N", "X3", "N3x", "3"})
        EXPECT_EQ(UsbNodeIndexOfKey(key), USBNullIndex) << key;
}

TEST(UsbEnumerationTest, OutcomesOfTheLocalEnumeration)
{
    const USBNodeList sample = SampleList();
    USBNodeList rootOnly;
    NodeListBuilder b;
    rootOnly = b.list;

    USBNodeList list = rootOnly;
    UsbEnumeration found{[&](USBNodeList& out) {
                             out = sample;
                             return true;
                         },
                         [] { return 0; }};
    EXPECT_EQ(EnumerateUsbDevices(found, list), UsbEnumerationOutcome::Show);
    EXPECT_EQ(list, sample);

    UsbEnumeration failing{[](USBNodeList& out) {
                               out.NodeCount = 99;
                               return false;
                           },
                           [] { return 2; }};
    EXPECT_EQ(EnumerateUsbDevices(failing, list), UsbEnumerationOutcome::Failed);
    EXPECT_EQ(list, sample);

    UsbEnumeration silent{[](USBNodeList&) { return false; }, [] { return 0; }};
    EXPECT_EQ(EnumerateUsbDevices(silent, list), UsbEnumerationOutcome::Show);
    EXPECT_EQ(list, sample);
    list = rootOnly;
    EXPECT_EQ(EnumerateUsbDevices(silent, list), UsbEnumerationOutcome::NoDevices);
    EXPECT_EQ(list.NodeCount, 0);
}

} // namespace
