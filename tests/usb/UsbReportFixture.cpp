#include "UsbReportFixture.h"

namespace usbtest {

NodeListBuilder::NodeListBuilder()
{
    list.Nodes.resize(USBNodeCapacityStep);
    AddNode(USBNodeKind::Root, USBNullIndex, USBNullIndex);
}

template <typename T> qint32 NodeListBuilder::Append(QList<T>& records, qint32& count, const T& record)
{
    if (count == records.size())
        records.resize(records.size() + USBDetailCapacityStep);
    records[count] = record;
    return count++;
}

qint32 NodeListBuilder::AddNode(quint8 kind, qint32 dataIndex, qint32 parent)
{
    const qint32 index = list.NodeCount++;
    USBNodeLink& node = list.Nodes[index];
    node.Kind = kind;
    node.DataIndex = dataIndex;
    node.Parent = parent;
    if (parent != USBNullIndex) {
        USBNodeLink& up = list.Nodes[parent];
        node.PrevSibling = up.LastChild;
        if (up.LastChild != USBNullIndex)
            list.Nodes[up.LastChild].NextSibling = index;
        else
            up.FirstChild = index;
        up.LastChild = index;
    }
    return index;
}

qint32 NodeListBuilder::AddController(const USBHostControllerInfo& record, qint32 parent)
{
    return AddNode(USBNodeKind::HostController,
                   Append(list.Data.HostControllers, list.Data.HostControllerCount, record), parent);
}

qint32 NodeListBuilder::AddRootHub(const USBHubInfo& record, qint32 parent)
{
    return AddNode(USBNodeKind::RootHub, Append(list.Data.RootHubs, list.Data.RootHubCount, record), parent);
}

qint32 NodeListBuilder::AddHub(const USBHubNodeInfo& record, qint32 parent)
{
    return AddNode(USBNodeKind::Hub, Append(list.Data.Hubs, list.Data.HubCount, record), parent);
}

qint32 NodeListBuilder::AddPort(const USBPortInfo& record, qint32 parent)
{
    return AddNode(USBNodeKind::Port, Append(list.Data.Ports, list.Data.PortCount, record), parent);
}

qint32 NodeListBuilder::AddDevice(const USBDeviceInfo& record, qint32 parent)
{
    return AddNode(USBNodeKind::Device, Append(list.Data.Devices, list.Data.DeviceCount, record), parent);
}

qint32 NodeListBuilder::AddMIParent(qint32 parent) { return AddNode(USBNodeKind::MIParent, USBNullIndex, parent); }

namespace {

USBEndpointInfo Endpoint(quint8 address, quint8 attributes, qint16 maxPacket, quint8 interval)
{
    return {5, 5, address, attributes, maxPacket, interval};
}

USBDeviceDescriptorInfo Descriptor(quint8 deviceClass, qint16 vendor, qint16 product, const QString& manufacturer,
                                   const QString& productText, const QString& serial)
{
    return {13, 1, 2, 0, deviceClass, 0, 0, 64, vendor, product, 1, 0x10, manufacturer, productText, serial, 1};
}

} // namespace

USBDeviceInfo SamplePrinter()
{
    USBDeviceInfo d;
    d.DeviceRemovable = true;
    d.ConnectionStatus = USBConnectionStatus::DeviceConnected;
    d.DeviceDescriptor = Descriptor(0, 0x1234, 0x0300, QStringLiteral("Norvale"),
                                    QStringLiteral("NORVALE KP-300 Kiosk Printer"), QStringLiteral("KP300-0042"));
    d.CurrentConfigurationValue = 1;
    d.Speed = USBSpeed::High;
    d.DeviceAddress = 5;
    d.NumberOfOpenPipes = 2;
    d.PipeCount = 2;
    d.Pipes = {{Endpoint(0x01, 0x02, 512, 0), 0}, {Endpoint(0x82, 0x02, 512, 0), 0}};
    d.DriverKeyName = kPrinterKey;
    d.DriverDescription = QStringLiteral("usblp");
    d.HasConfiguration = true;
    d.Configuration.Descriptor = {6, 2, 1, 1, QString(), 0xC0, 1};
    d.Configuration.Interfaces = {{{8, 4, 0, 0, 2, 7, 1, 2, QStringLiteral("Printer")},
                                   {Endpoint(0x01, 0x02, 512, 0), Endpoint(0x82, 0x02, 512, 0)}}};
    return d;
}

USBDeviceInfo SampleKeyboard()
{
    USBDeviceInfo d;
    d.DeviceRemovable = true;
    d.ConnectionStatus = USBConnectionStatus::DeviceConnected;
    d.DeviceDescriptor =
        Descriptor(0, 0x0F0F, 0x1001, QStringLiteral(" Keys Ltd "), QStringLiteral(" Compact Keyboard "), QString());
    d.CurrentConfigurationValue = 1;
    d.Speed = USBSpeed::Low;
    d.DeviceAddress = 6;
    d.NumberOfOpenPipes = 1;
    d.PipeCount = 1;
    d.Pipes = {{Endpoint(0x81, 0x03, 8, 10), 10}};
    d.DriverKeyName = QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1.2");
    d.DriverDescription = QStringLiteral("usbhid");
    d.HasConfiguration = true;
    d.Configuration.Descriptor = {6, 2, 1, 1, QStringLiteral("Boot"), 0xA0, 50};
    d.Configuration.Interfaces = {{{7, 4, 0, 0, 1, 3, 1, 1, QString()}, {Endpoint(0x81, 0x03, 8, 10)}}};
    return d;
}

USBHubNodeInfo SampleHub()
{
    USBHubNodeInfo h;
    h.Hub = {QStringLiteral("1-1"), 4, 1, 1, 50, 1234, false, true, {true, true, false, false}};
    h.Device.DeviceRemovable = true;
    h.Device.ConnectionStatus = USBConnectionStatus::DeviceConnected;
    h.Device.DeviceDescriptor = Descriptor(9, 0x0F0F, 0x2514, QString(), QStringLiteral("Four Port Hub"), QString());
    h.Device.Speed = USBSpeed::High;
    h.Device.DeviceAddress = 2;
    h.Device.DriverKeyName = QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1");
    h.Device.DriverDescription = QStringLiteral("hub");
    h.Device.NodeName = QStringLiteral("1-1");
    return h;
}

USBNodeList SampleList(SampleNodes* nodes)
{
    SampleNodes n{};
    NodeListBuilder b;
    n.controller = b.AddController({USBNullIndex, QStringLiteral("0000:00:14.0"), QStringLiteral("usb"), QString(),
                                    QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0"),
                                    QStringLiteral("xHCI Host Controller"), QStringLiteral("usb1")},
                                   0);
    n.rootHub = b.AddRootHub({QStringLiteral("usb1"), 2, 0, 2, 10, 0, false, false, {true, false}}, n.controller);
    n.rootPort1 = b.AddPort({QStringLiteral("usb1"), 1, true, USBConnectionStatus::DeviceConnected}, n.rootHub);
    n.rootPort2 = b.AddPort({QStringLiteral("usb1"), 2, false, USBConnectionStatus::NoDeviceConnected}, n.rootHub);
    n.hub = b.AddHub(SampleHub(), n.rootPort1);
    for (qint32 i = 0; i < 4; ++i)
        n.hubPorts[i] =
            b.AddPort({QStringLiteral("1-1"), i + 1, i < 2,
                       i < 2 ? USBConnectionStatus::DeviceConnected : USBConnectionStatus::NoDeviceConnected},
                      n.hub);
    n.printer = b.AddDevice(SamplePrinter(), n.hubPorts[0]);
    n.keyboard = b.AddDevice(SampleKeyboard(), n.hubPorts[1]);
    if (nodes)
        *nodes = n;
    return b.list;
}

UsbNameTables SampleNames()
{
    UsbNameTables names;
    names.ClassName = [](quint8 code) {
        switch (code) {
        case 3:
            return QStringLiteral(" (HID \u2013 Human Interface Device)");
        case 7:
            return QStringLiteral(" (Printer)");
        default:
            return QStringLiteral(" (Unknown)");
        }
    };
    names.SubClassName = [](quint8 code, quint8 subClass, quint8 protocol) {
        return QStringLiteral("class %1, subclass %2, protocol %3").arg(code).arg(subClass).arg(protocol);
    };
    names.VendorName = [](qint16 vendor) { return vendor == 0x1234 ? QStringLiteral("Sample Vendor") : QString(); };
    return names;
}

} // namespace usbtest
