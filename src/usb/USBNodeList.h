#pragma once
// The USB picture of one computer: a tree of controllers, hubs, ports and
// devices kept in a flat array of link records, plus one detail list per kind
// of node. Fields keep their declared order, which the report file follows.
//
// Widths: Long is qint32, Integer qint16, Byte quint8; a Boolean is a bool here
// and two bytes (0 or FFFF) in the report file. Arrays are QLists with lower
// bound 0, except PortRemovable, whose element i is port i + 1.

#include <QList>
#include <QString>

#include <limits>

// Marks a missing node, entry or controller number.
inline constexpr qint32 USBNullIndex = std::numeric_limits<qint32>::min();

// The Kind byte of a link record.
namespace USBNodeKind {
inline constexpr quint8 Free = 0;
inline constexpr quint8 Root = 1;
inline constexpr quint8 HostController = 2;
inline constexpr quint8 RootHub = 3;
inline constexpr quint8 Port = 4;
inline constexpr quint8 Hub = 5;
inline constexpr quint8 MIParent = 6;
inline constexpr quint8 Device = 7;
} // namespace USBNodeKind

// Growth steps of the node array and of each detail list.
inline constexpr qint32 USBNodeCapacityStep = 50;
inline constexpr qint32 USBDetailCapacityStep = 10;

// Connection status a hub reports for a port.
namespace USBConnectionStatus {
inline constexpr qint32 NoDeviceConnected = 0;
inline constexpr qint32 DeviceConnected = 1;
inline constexpr qint32 DeviceFailedEnumeration = 2;
inline constexpr qint32 DeviceGeneralFailure = 3;
inline constexpr qint32 DeviceCausedOvercurrent = 4;
inline constexpr qint32 DeviceNotEnoughPower = 5;
inline constexpr qint32 DeviceNotEnoughBandwidth = 6;
inline constexpr qint32 DeviceHubNestedTooDeeply = 7;
inline constexpr qint32 DeviceInLegacyHub = 8;
inline constexpr qint32 DeviceEnumerating = 9;
inline constexpr qint32 DeviceReset = 10;
} // namespace USBConnectionStatus

// Device speed as the hub reports it.
namespace USBSpeed {
inline constexpr quint8 Unknown = 0;
inline constexpr quint8 Low = 1;
inline constexpr quint8 Full = 2;
inline constexpr quint8 LowOrFull = 3;
inline constexpr quint8 High = 4;
} // namespace USBSpeed

// The descriptor records keep a descriptor in counted form: FieldCount says how
// many fields after the length byte the device's own length byte covered; a
// field that was not covered is 0 or empty.

struct USBDeviceDescriptorInfo {
    quint8 FieldCount = 0;
    quint8 DescriptorType = 0;
    quint8 USBVersionMajor = 0;
    quint8 USBVersionMinor = 0;
    quint8 DeviceClass = 0;
    quint8 DeviceSubClass = 0;
    quint8 DeviceProtocol = 0;
    quint8 MaxPacketSize0 = 0;
    qint16 VendorID = 0;
    qint16 ProductID = 0;
    quint8 DeviceVersionMajor = 0;
    quint8 DeviceVersionMinor = 0;
    QString Manufacturer;
    QString Product;
    QString SerialNumber;
    quint8 NumConfigurations = 0;

    bool operator==(const USBDeviceDescriptorInfo&) const = default;
};

struct USBEndpointInfo {
    quint8 FieldCount = 0;
    quint8 DescriptorType = 0;
    quint8 EndpointAddress = 0;
    quint8 Attributes = 0;
    qint16 MaxPacketSize = 0;
    quint8 Interval = 0;

    bool operator==(const USBEndpointInfo&) const = default;
};

struct USBPipeInfo {
    USBEndpointInfo Endpoint;
    qint32 ScheduleOffset = 0;

    bool operator==(const USBPipeInfo&) const = default;
};

struct USBConfigurationDescriptorInfo {
    quint8 FieldCount = 0;
    quint8 DescriptorType = 0;
    qint32 NumInterfaces = 0;
    quint8 ConfigurationValue = 0;
    QString Configuration;
    quint8 Attributes = 0;
    quint8 MaxPower = 0; // units of 2 mA

    bool operator==(const USBConfigurationDescriptorInfo&) const = default;
};

struct USBInterfaceDescriptorInfo {
    quint8 FieldCount = 0;
    quint8 DescriptorType = 0;
    quint8 InterfaceNumber = 0;
    quint8 AlternateSetting = 0;
    qint32 NumEndpoints = 0;
    quint8 InterfaceClass = 0;
    quint8 InterfaceSubClass = 0;
    quint8 InterfaceProtocol = 0;
    QString Interface;

    bool operator==(const USBInterfaceDescriptorInfo&) const = default;
};

struct USBInterfaceInfo {
    USBInterfaceDescriptorInfo Descriptor;
    QList<USBEndpointInfo> Endpoints;

    bool operator==(const USBInterfaceInfo&) const = default;
};

struct USBConfigurationInfo {
    USBConfigurationDescriptorInfo Descriptor;
    QList<USBInterfaceInfo> Interfaces;

    bool operator==(const USBConfigurationInfo&) const = default;
};

struct USBHostControllerInfo {
    qint32 ControllerIndex = USBNullIndex;
    QString ControllerPath;
    QString ClassName;
    QString ClassGuid;
    QString DriverKeyName;
    QString DriverDescription;
    QString RootHubName;

    bool operator==(const USBHostControllerInfo&) const = default;
};

struct USBHubInfo {
    QString HubName;
    qint32 NumberOfPorts = 0;
    quint8 PowerSwitchingMode = 0; // 0 ganged, 1 individual, 2 none
    quint8 OverCurrentMode = 0;    // 0 global, 1 individual, 2 none
    // Units of 2 ms; kNotRead when the hub descriptor could not be read, and
    // with it the two modes, the control current and the compound flag.
    qint32 PowerOnToPowerGood = 0;
    qint32 HubControlCurrent = 0; // mA
    bool IsCompoundDevice = false;
    static constexpr qint32 kNotRead = -1;
    bool DescriptorRead() const { return PowerOnToPowerGood != kNotRead; }
    bool IsBusPowered = false;
    QList<bool> PortRemovable; // element i is port i + 1

    bool operator==(const USBHubInfo&) const = default;
};

struct USBPortInfo {
    QString HubName;
    qint32 PortNumber = 0;
    bool DeviceRemovable = false;
    qint32 ConnectionStatus = 0;

    bool operator==(const USBPortInfo&) const = default;
};

struct USBDeviceInfo {
    bool DeviceRemovable = false;
    qint32 ConnectionStatus = 0;
    USBDeviceDescriptorInfo DeviceDescriptor;
    quint8 CurrentConfigurationValue = 0;
    quint8 Speed = 0;
    qint16 DeviceAddress = 0;
    qint32 NumberOfOpenPipes = 0;
    qint32 PipeCount = 0;
    QList<USBPipeInfo> Pipes;
    QString DriverKeyName;
    QString DriverDescription;
    bool HasConfiguration = false;
    USBConfigurationInfo Configuration;
    QString NodeName; // a hub's name for a hub on this port; else empty

    bool operator==(const USBDeviceInfo&) const = default;
};

// A hub on a port: the hub itself, and the same hub seen as a device.
struct USBHubNodeInfo {
    USBHubInfo Hub;
    USBDeviceInfo Device;

    bool operator==(const USBHubNodeInfo&) const = default;
};

// One node; its position in Nodes is the node index.
struct USBNodeLink {
    quint8 Kind = USBNodeKind::Free;
    qint32 DataIndex = USBNullIndex;
    qint32 Parent = USBNullIndex;
    qint32 FirstChild = USBNullIndex;
    qint32 LastChild = USBNullIndex;
    qint32 PrevSibling = USBNullIndex;
    qint32 NextSibling = USBNullIndex;

    bool operator==(const USBNodeLink&) const = default;
};

// The detail lists; each list's size is its capacity, its count the used entries.
struct USBNodeData {
    qint32 HostControllerCount = 0;
    QList<USBHostControllerInfo> HostControllers;
    qint32 RootHubCount = 0;
    QList<USBHubInfo> RootHubs;
    qint32 HubCount = 0;
    QList<USBHubNodeInfo> Hubs;
    qint32 PortCount = 0;
    QList<USBPortInfo> Ports;
    qint32 DeviceCount = 0;
    QList<USBDeviceInfo> Devices;

    bool operator==(const USBNodeData&) const = default;
};

// Nodes' size is its capacity; entries 0 to NodeCount - 1 are used, entry 0 is
// the root, and the rest are free entries with null links.
struct USBNodeList {
    qint32 NodeCount = 0;
    QList<USBNodeLink> Nodes;
    USBNodeData Data;

    bool operator==(const USBNodeList&) const = default;
};
