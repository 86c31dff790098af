#include "usb/USBEnumeration.h"
#include "usb/USBErrors.h"
#include "usb/USBQueries.h"

#include "UsbTreeFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace usbtest;

struct Expected {
    qint32 index;
    quint8 kind;
    qint32 parent;
    qint32 prev;
    qint32 next;
};

bool HasRecord(const QString& source, qint32 location, qint32 code)
{
    const USBErrorList errors = USBGetErrorList();
    for (const USBErrorRecord& record : errors.Errors)
        if (record.Source == source && record.Location == location && record.Code == code)
            return true;
    return false;
}

TEST(USBGetNodeListTest, FixtureTreeGivesItsNodesInDiscoveryOrderAndTreeOrderByPort)
{
    StandardTree fixture;
    USBNodeList list;
    ASSERT_TRUE(USBGetNodeList(list, USBSysfs(fixture.tree.Root())));

    const qint32 N = USBNullIndex;
    // Ports are expanded last pushed first; the child chains keep port order.
    const Expected nodes[] = {
        {0, USBNodeKind::Root, N, N, N}, {1, USBNodeKind::HostController, 0, N, N}, {2, USBNodeKind::RootHub, 1, N, N},
        {3, USBNodeKind::Port, 2, N, 4}, {4, USBNodeKind::Port, 2, 3, N},           {5, USBNodeKind::Hub, 3, N, N},
        {6, USBNodeKind::Port, 5, N, 7}, {7, USBNodeKind::Port, 5, 6, 8},           {8, USBNodeKind::Port, 5, 7, 9},
        {9, USBNodeKind::Port, 5, 8, N}, {10, USBNodeKind::Device, 8, N, N},        {11, USBNodeKind::Device, 6, N, N},
    };
    ASSERT_EQ(list.NodeCount, 12);
    ASSERT_EQ(list.Nodes.size(), USBNodeCapacityStep);
    for (const Expected& e : nodes) {
        const USBNodeLink& link = list.Nodes[e.index];
        SCOPED_TRACE(e.index);
        EXPECT_EQ(link.Kind, e.kind);
        EXPECT_EQ(link.Parent, e.parent);
        EXPECT_EQ(link.PrevSibling, e.prev);
        EXPECT_EQ(link.NextSibling, e.next);
    }
    EXPECT_EQ(list.Nodes[5].FirstChild, 6);
    EXPECT_EQ(list.Nodes[5].LastChild, 9);
    EXPECT_EQ(list.Nodes[4].FirstChild, N) << "an empty port stays a leaf";
    EXPECT_EQ(list.Nodes[12], USBNodeLink{}) << "free entries have kind 0 and null links";

    ASSERT_EQ(list.Data.HostControllerCount, 1);
    const USBHostControllerInfo& controller = list.Data.HostControllers[0];
    EXPECT_EQ(controller.ControllerIndex, USBNullIndex);
    EXPECT_EQ(controller.ControllerPath, fixture.controller);
    EXPECT_EQ(controller.ClassName, "pci");
    EXPECT_EQ(controller.DriverKeyName, "xhci_hcd");
    EXPECT_EQ(controller.DriverDescription, "xHCI Host Controller");
    EXPECT_EQ(controller.RootHubName, "usb1");

    ASSERT_EQ(list.Data.RootHubCount, 1);
    EXPECT_EQ(list.Data.RootHubs[0].HubName, "usb1");
    EXPECT_EQ(list.Data.RootHubs[0].NumberOfPorts, 2);
    EXPECT_EQ(list.Data.RootHubs[0].PortRemovable, (QList<bool>{false, true})) << "port 1 is hardwired";
    EXPECT_FALSE(list.Data.RootHubs[0].IsBusPowered);

    ASSERT_EQ(list.Data.HubCount, 1);
    const USBHubNodeInfo& hub = list.Data.Hubs[0];
    EXPECT_EQ(hub.Hub.HubName, "1-1");
    EXPECT_EQ(hub.Hub.NumberOfPorts, 4);
    EXPECT_TRUE(hub.Hub.IsBusPowered);
    EXPECT_EQ(hub.Device.NodeName, QString()) << "the hub's name is kept in Hub only";
    EXPECT_EQ(hub.Device.DeviceDescriptor.VendorID, 0x0424);
    EXPECT_FALSE(hub.Device.DeviceRemovable);

    ASSERT_EQ(list.Data.PortCount, 6);
    const USBPortInfo& hubPort3 = list.Data.Ports[list.Nodes[8].DataIndex];
    EXPECT_EQ(hubPort3.HubName, "1-1");
    EXPECT_EQ(hubPort3.PortNumber, 3);
    EXPECT_EQ(hubPort3.ConnectionStatus, USBConnectionStatus::DeviceConnected);
    EXPECT_EQ(list.Data.Ports[list.Nodes[7].DataIndex].ConnectionStatus, USBConnectionStatus::NoDeviceConnected);

    ASSERT_EQ(list.Data.DeviceCount, 2);
    const USBDeviceInfo& printer = list.Data.Devices[list.Nodes[11].DataIndex];
    EXPECT_EQ(printer.DeviceDescriptor.FieldCount, 13);
    EXPECT_EQ(printer.DeviceDescriptor.VendorID, 0x04b8);
    EXPECT_EQ(printer.DeviceDescriptor.ProductID, 0x0e15);
    EXPECT_EQ(printer.DeviceDescriptor.USBVersionMajor, 1);
    EXPECT_EQ(printer.DeviceDescriptor.USBVersionMinor, 0x10);
    EXPECT_EQ(printer.DeviceDescriptor.Manufacturer, "Acme");
    EXPECT_EQ(printer.DeviceDescriptor.Product, "K1 Kiosk");
    EXPECT_EQ(printer.DeviceDescriptor.SerialNumber, "X42");
    EXPECT_EQ(printer.Speed, USBSpeed::Full);
    EXPECT_EQ(printer.DeviceAddress, 5);
    EXPECT_EQ(printer.CurrentConfigurationValue, 1);
    EXPECT_TRUE(printer.DriverKeyName.endsWith(QStringLiteral("/1-1.1"))) << printer.DriverKeyName.toStdString();
    EXPECT_EQ(printer.DriverDescription, "usblp");
    ASSERT_EQ(printer.PipeCount, 2);
    EXPECT_EQ(printer.NumberOfOpenPipes, 2);
    EXPECT_EQ(printer.Pipes[1].Endpoint.EndpointAddress, 0x82);
    EXPECT_EQ(printer.Pipes[1].Endpoint.MaxPacketSize, 64);
    ASSERT_TRUE(printer.HasConfiguration);
    EXPECT_EQ(printer.Configuration.Descriptor.Configuration, "Default");
    EXPECT_EQ(printer.Configuration.Descriptor.MaxPower, 1);
    ASSERT_EQ(printer.Configuration.Interfaces.size(), 1);
    EXPECT_EQ(printer.Configuration.Interfaces[0].Descriptor.InterfaceClass, 7);
    EXPECT_EQ(printer.Configuration.Interfaces[0].Descriptor.InterfaceProtocol, 2);
    EXPECT_EQ(printer.Configuration.Interfaces[0].Descriptor.Interface, "Printer Port");
    EXPECT_EQ(printer.Configuration.Interfaces[0].Endpoints.size(), 2);

    const USBDeviceInfo& keyboard = list.Data.Devices[list.Nodes[10].DataIndex];
    EXPECT_EQ(keyboard.Speed, USBSpeed::Low);
    EXPECT_EQ(keyboard.DeviceDescriptor.SerialNumber, QString()) << "string index 0";
    EXPECT_EQ(keyboard.DriverDescription, "usbhid");
    ASSERT_TRUE(keyboard.HasConfiguration) << "its HID class descriptor is passed over";
    ASSERT_EQ(keyboard.Configuration.Interfaces.size(), 1);
    ASSERT_EQ(keyboard.Configuration.Interfaces[0].Endpoints.size(), 1);
    EXPECT_EQ(keyboard.Configuration.Interfaces[0].Endpoints[0].Interval, 10);
}

// Two controllers A and B, each with a two-port root hub; the device sits on B's port 1.
struct TwoControllers {
    UsbTreeFixture tree;
    QString hubB;

    explicit TwoControllers(int portsOfB = 2)
    {
        const QMap<QString, QByteArray> attributes{{"devnum", "1"}, {"bConfigurationValue", "1"}};
        tree.AddDevice(tree.AddController("0000:00:1a.0", "ehci-pci"), "usb1", RootHubDescriptors(), attributes, "hub",
                       2);
        hubB = tree.AddDevice(tree.AddController("0000:00:1d.0", "ehci-pci"), "usb2", RootHubDescriptors(), attributes,
                              "hub", portsOfB);
        tree.AddDevice(hubB, "2-1", PrinterDescriptors(), {{"devnum", "3"}, {"bConfigurationValue", "1"}});
    }
};

TEST(USBGetNodeListTest, NodeIndicesFollowDiscoveryLastPushedFirst)
{
    TwoControllers fixture;
    USBNodeList list;
    ASSERT_TRUE(USBGetNodeList(list, USBSysfs(fixture.tree.Root())));
    ASSERT_EQ(list.NodeCount, 10);
    const quint8 kinds[] = {USBNodeKind::Root,    USBNodeKind::HostController,
                            USBNodeKind::RootHub, USBNodeKind::HostController,
                            USBNodeKind::RootHub, USBNodeKind::Port,
                            USBNodeKind::Port,    USBNodeKind::Device,
                            USBNodeKind::Port,    USBNodeKind::Port};
    const qint32 parents[] = {USBNullIndex, 0, 1, 0, 3, 4, 4, 5, 2, 2};
    for (qint32 i = 0; i < 10; ++i) {
        EXPECT_EQ(list.Nodes[i].Kind, kinds[i]) << i;
        EXPECT_EQ(list.Nodes[i].Parent, parents[i]) << i;
    }
    EXPECT_EQ(list.Nodes[1].NextSibling, 3) << "the tree keeps the controllers' order";
    EXPECT_EQ(list.Data.HostControllers[1].RootHubName, "usb2");
    EXPECT_EQ(list.Data.Ports[list.Nodes[5].DataIndex].PortNumber, 1);
}

TEST(USBGetNodeListTest, MoreThan255PendingNodesIsAnInternalError)
{
    TwoControllers fixture(255);
    USBNodeList list;
    EXPECT_FALSE(USBGetNodeList(list, USBSysfs(fixture.tree.Root())));
    EXPECT_EQ(list.NodeCount, 0);
    EXPECT_EQ(USBGetErrorList().Errors.last(),
              (USBErrorRecord{USBError::Internal, "USBGetNodeList", 23, USBErrorKind::Internal}));
}

TEST(USBGetNodeListTest, NoUsbBusGivesTheRootAlone)
{
    UsbTreeFixture empty;
    USBNodeList list;
    ASSERT_TRUE(USBGetNodeList(list, USBSysfs(empty.Root())));
    EXPECT_EQ(list.NodeCount, 1);
    EXPECT_EQ(list.Nodes[0].Kind, USBNodeKind::Root);
    EXPECT_EQ(USBGetErrorList().ErrorCount, 0);
}

TEST(USBGetNodeListTest, ThisMachineListsWhatIsThereWithoutUnreadableParts)
{
    USBNodeList list;
    ASSERT_TRUE(USBGetNodeList(list));
    EXPECT_GE(list.NodeCount, 1);
    EXPECT_EQ(list.Nodes[0].Kind, USBNodeKind::Root);
    // Empty ports leave their "No device connected" records; nothing else may fail.
    for (const USBErrorRecord& record : USBGetErrorList().Errors)
        EXPECT_EQ(record.Code, USBError::NoDeviceConnected)
            << record.Source.toStdString() << " " << record.Location << " " << USBErrorText(record.Code).toStdString();
}

TEST(USBGetNodeListTest, UnreadableRootHubFailsTheWholeListAndLeavesTheOutputAlone)
{
    StandardTree fixture;
    UsbTreeFixture::MakeUnreadable(fixture.rootHub + "/maxchild");
    USBNodeList list;
    list.NodeCount = 42;
    EXPECT_FALSE(USBGetNodeList(list, USBSysfs(fixture.tree.Root())));
    EXPECT_EQ(list.NodeCount, 42);
    const USBErrorList errors = USBGetErrorList();
    ASSERT_GE(errors.ErrorCount, 2);
    EXPECT_EQ(errors.Errors[0].Source, "GetDeviceData");
    EXPECT_EQ(errors.Errors[0].ErrorKind, USBErrorKind::Windows);
    EXPECT_EQ(errors.Errors.last().Source, "USBGetNodeList");
    EXPECT_EQ(errors.Errors.last().Location, 13);
    EXPECT_EQ(errors.Errors.last().Code, errors.Errors[0].Code) << "traces carry the cause's code";
}

// A device that cannot be read stays out of the tree; its port stays a leaf
// and the rest of the tree is still there.
struct BadDevice {
    const char* what;
    void (*spoil)(const StandardTree&);
    const char* source;
    qint32 location;
    qint32 code;
};

const BadDevice kBadDevices[] = {
    {"descriptors unreadable",
     [](const StandardTree& t) { UsbTreeFixture::MakeUnreadable(t.printer + "/descriptors"); }, "GetDeviceData", 10,
     31},
    {"device descriptor longer than 18 bytes",
     [](const StandardTree& t) {
         QByteArray bytes = PrinterDescriptors();
         bytes[0] = char(40);
         UsbTreeFixture::Write(t.printer + "/descriptors", bytes);
     },
     "SplitDescriptorSet", 12, USBError::InvalidData},
    {"descriptors cut short",
     [](const StandardTree& t) { UsbTreeFixture::Write(t.printer + "/descriptors", PrinterDescriptors().left(10)); },
     "SplitDescriptorSet", 11, USBError::OutOfData},
    {"device address not a number",
     [](const StandardTree& t) { UsbTreeFixture::Write(t.printer + "/devnum", "five\n"); },
     "GetNodeConnectionInformation", 13, USBError::InvalidData},
    {"device linked from outside its hub (a loop)",
     [](const StandardTree& t) { const_cast<UsbTreeFixture&>(t.tree).Link("1-1.1", t.rootHub); },
     "GetNodeConnectionInformation", 18, USBError::InvalidData},
};

TEST(USBGetNodeListTest, DeviceThatCannotBeReadLeavesItsPortALeafWithTheCauseRecorded)
{
    for (const BadDevice& bad : kBadDevices) {
        SCOPED_TRACE(bad.what);
        StandardTree fixture;
        bad.spoil(fixture);
        USBNodeList list;
        ASSERT_TRUE(USBGetNodeList(list, USBSysfs(fixture.tree.Root())));
        EXPECT_EQ(list.NodeCount, 11) << "all but the printer";
        EXPECT_EQ(list.Nodes[6].Kind, USBNodeKind::Port);
        EXPECT_EQ(list.Nodes[6].FirstChild, USBNullIndex);
        EXPECT_EQ(list.Data.DeviceCount, 1);
        EXPECT_TRUE(HasRecord(bad.source, bad.location, bad.code));
        EXPECT_TRUE(HasRecord("USBGetHubPortDevice", 20, bad.code));
        EXPECT_TRUE(HasRecord("USBGetNodeList", 30, bad.code));
    }
}

TEST(USBGetHubPortDeviceTest, LyingConfigurationLengthsKeepTheDeviceWithoutItsConfiguration)
{
    const struct {
        const char* what;
        int at;
        char value;
        const char* source;
        qint32 location;
        qint32 code;
    } cases[] = {
        {"total length past the bytes", 2, char(0x40), "GetConnectedDeviceConfiguration", 22, USBError::OutOfData},
        {"interface length 12", 9, char(12), "ReadInterfaceDescriptor", 2, USBError::InvalidData},
        {"endpoint length 0", 27, char(0), "ReadEndPointDescriptor", 2, USBError::InvalidData},
        {"two endpoints announced, one there", 13, char(2), "GetConnectedDeviceConfiguration", 25,
         USBError::InvalidData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StandardTree fixture;
        QByteArray configuration = KeyboardConfiguration();
        configuration[c.at] = c.value;
        UsbTreeFixture::Write(fixture.keyboard + "/descriptors", KeyboardDescriptors().left(18) + configuration);
        USBPortDeviceInfo keyboard;
        quint8 hubType = 0;
        qint32 status = -1;
        ASSERT_TRUE(USBGetHubPortDevice(USBSysfs(fixture.tree.Root()), "1-1", 3, keyboard, hubType, status));
        EXPECT_TRUE(HasRecord(c.source, c.location, c.code));
        EXPECT_FALSE(keyboard.Device.HasConfiguration);
        EXPECT_EQ(keyboard.Device.Configuration, USBConfigurationInfo{});
        EXPECT_EQ(keyboard.Device.PipeCount, 0);
        EXPECT_EQ(keyboard.Device.DeviceDescriptor.Product, "Keyboard");
        EXPECT_EQ(status, USBConnectionStatus::DeviceConnected);
    }
}

struct PortQuery {
    const char* hub;
    qint32 port;
    qint32 status;
    const char* source;
    qint32 location;
    qint32 code;
};

TEST(USBGetHubPortDeviceTest, RefusedPortsSayWhyAndReturnTheStatusTheyKnow)
{
    const PortQuery cases[] = {
        {"", 1, -1, "USBGetHubPortDevice", 1, USBError::IllegalFunctionCall},
        {"1-1", 0, -1, "USBGetHubPortDevice", 2, USBError::IllegalFunctionCall},
        {"1-1", 256, -1, "USBGetHubPortDevice", 2, USBError::IllegalFunctionCall},
        {"1-1", 5, -1, "USBGetHubPortDevice", 12, USBError::PortNotFound},
        {"1-1", 2, 0, "USBGetHubPortDevice", 21, USBError::NoDeviceConnected},
        {"1-1.1", 1, -1, "GetNodeInformation", 40, USBError::UnsupportedHubType},
        {"9-9", 1, -1, "GetDeviceData", 10, 2},
    };
    StandardTree fixture;
    const USBSysfs sysfs(fixture.tree.Root());
    for (const PortQuery& c : cases) {
        SCOPED_TRACE(std::string(c.hub) + " port " + std::to_string(c.port));
        USBPortDeviceInfo device;
        quint8 hubType = 9;
        qint32 status = 99;
        EXPECT_FALSE(USBGetHubPortDevice(sysfs, c.hub, c.port, device, hubType, status));
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(hubType, USBHubTypeNone);
        EXPECT_TRUE(HasRecord(c.source, c.location, c.code));
    }
}

TEST(USBGetHubPortDeviceTest, HubOnAPortComesWithItsOwnHubRecordAndName)
{
    StandardTree fixture;
    USBPortDeviceInfo device;
    quint8 hubType = 0;
    qint32 status = -1;
    ASSERT_TRUE(USBGetHubPortDevice(USBSysfs(fixture.tree.Root()), "usb1", 1, device, hubType, status));
    EXPECT_EQ(hubType, USBHubTypeHub);
    EXPECT_TRUE(device.DeviceIsHub);
    EXPECT_EQ(device.Device.NodeName, "1-1");
    EXPECT_EQ(device.Hub.HubName, "1-1");
    EXPECT_EQ(device.Hub.PortRemovable.size(), 4);
    EXPECT_FALSE(device.Hub.DescriptorRead()) << "the fixture has no usbfs node to ask";
    EXPECT_EQ(PortDeviceToHubNodeInfo(device).Device.NodeName, QString());
    EXPECT_EQ(PortDeviceToHubNodeInfo(device).Hub, device.Hub);
    EXPECT_EQ(PortDeviceToDeviceInfo(device), device.Device);
}

TEST(USBGetNodeListTest, UnreadableOptionalTextLeavesItEmptyAndIsRecorded)
{
    StandardTree fixture;
    UsbTreeFixture::MakeUnreadable(fixture.printer + "/manufacturer");
    USBNodeList list;
    ASSERT_TRUE(USBGetNodeList(list, USBSysfs(fixture.tree.Root())));
    const USBDeviceInfo& printer = list.Data.Devices[list.Nodes[11].DataIndex];
    EXPECT_EQ(printer.DeviceDescriptor.Manufacturer, QString());
    EXPECT_EQ(printer.DeviceDescriptor.Product, "K1 Kiosk");
    EXPECT_TRUE(HasRecord("GetDeviceData", 10, 31));
}

} // namespace
