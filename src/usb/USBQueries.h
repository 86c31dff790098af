#pragma once
// Asks one USB hub about itself, its ports and the device on one port, and
// turns the answers into the records of the node list.

#include "USBNodeList.h"

class USBSysfs;

struct USBPortList {
    qint32 PortCount = 0;
    QList<USBPortInfo> Ports; // element i is port i + 1
};

// The device on a port: a USBDeviceInfo with DeviceIsHub and Hub added.
struct USBPortDeviceInfo {
    USBDeviceInfo Device; // its NodeName is the hub's name for a hub on the port
    bool DeviceIsHub = false;
    USBHubInfo Hub; // filled only when DeviceIsHub
};

// Hub type: 0 not read, 1 hub.
inline constexpr quint8 USBHubTypeNone = 0;
inline constexpr quint8 USBHubTypeHub = 1;

// Each clears the USB error list when it starts.
[[nodiscard]] bool USBGetHub(const USBSysfs& sysfs, const QString& hubName, USBHubInfo& hub, quint8& hubType);
[[nodiscard]] bool USBGetHubPortList(const USBSysfs& sysfs, const QString& hubName, USBPortList& ports,
                                     quint8& hubType);
// connectionStatus is -1 until the port has been read and is returned on
// failure too, so that a caller can tell an empty port (0) from a failure.
[[nodiscard]] bool USBGetHubPortDevice(const USBSysfs& sysfs, const QString& hubName, qint32 port,
                                       USBPortDeviceInfo& device, quint8& hubType, qint32& connectionStatus);

USBDeviceInfo PortDeviceToDeviceInfo(const USBPortDeviceInfo& device);
// The hub's name stays in Hub; Device's NodeName is left empty.
USBHubNodeInfo PortDeviceToHubNodeInfo(const USBPortDeviceInfo& device);
