#pragma once
// The kernel's USB device tree as sysfs shows it: host controllers, hubs, their
// ports and the devices on them. Every attribute it reads is checked before it
// is trusted; failures go to the USB error list.

#include "USBNodeList.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class UsbDeviceRequests;

// What a hub says about itself.
struct USBNodeInformation {
    qint32 NumberOfPorts = 0;
    QList<bool> PortRemovable; // element i is port i + 1
    bool HubIsBusPowered = false;
};

// What a hub says about one of its ports and the device on it.
struct USBConnectionInfo {
    qint32 ConnectionIndex = 0;
    qint32 ConnectionStatus = USBConnectionStatus::NoDeviceConnected;
    QString DeviceName;   // the device's name under bus/usb/devices
    QString DeviceFolder; // its folder, symbolic links resolved
    QByteArray DeviceDescriptor;
    QList<QByteArray> Configurations; // each configuration's descriptors
    quint8 CurrentConfigurationValue = 0;
    quint8 Speed = USBSpeed::Unknown;
    bool DeviceIsHub = false;
    qint16 DeviceAddress = 0;
};

struct USBHostControllerList {
    qint32 Count = 0;
    QList<USBHostControllerInfo> Controllers;
};

class USBSysfs {
public:
    // Tests point the root at a fixture tree. The usbfs nodes lie under devRoot:
    // by default /dev beside the real /sys, and "dev" inside a fixture tree.
    explicit USBSysfs(QString root = QStringLiteral("/sys"), QString devRoot = QString());

    // The device's usbfs node, which takes the requests sysfs cannot answer.
    std::unique_ptr<UsbDeviceRequests> Requests(const QString& name) const;
    // Whether the device runs at a SuperSpeed rate (its hub descriptor has the SuperSpeed form).
    bool IsSuperSpeed(const QString& name) const;

    // One attribute file; an unreadable one is a Windows error number (from
    // errno) under "GetDeviceData", location 10.
    [[nodiscard]] bool GetDeviceData(const QString& folder, const QString& attribute, QByteArray& data) const;
    // A text attribute that a device may lack: empty without a record when it is
    // absent, empty with the record when it cannot be read.
    QString OptionalText(const QString& folder, const QString& attribute) const;

    // A host controller per USB bus, in bus-number order; an xHCI controller
    // serves two buses and so appears twice, once with each root hub.
    [[nodiscard]] bool USBGetHostControllerList(USBHostControllerList& list) const;
    [[nodiscard]] bool GetNodeInformation(const QString& hubName, USBNodeInformation& info) const;
    [[nodiscard]] bool GetNodeConnectionInformation(const QString& hubName, qint32 port,
                                                    USBConnectionInfo& connection) const;
    // Whether a device is on the port, without reading it.
    qint32 PortConnectionStatus(const QString& hubName, qint32 port) const;
    // The text of an interface of the device's current configuration, and the
    // driver bound to its first interface.
    QString InterfaceText(const USBConnectionInfo& connection, quint8 interfaceNumber) const;
    QString DriverName(const USBConnectionInfo& connection) const;

private:
    QString DeviceFolder(const QString& name) const;
    QString PortDeviceLink(const QString& hubName, qint32 port) const;
    QString InterfaceFolder(const USBConnectionInfo& connection, quint8 interfaceNumber) const;
    [[nodiscard]] bool ReadNumber(const QString& folder, const QString& attribute, int base, qint32 maximum,
                                  const QString& source, qint32 location, qint32& value) const;

    QString m_root;
    QString m_devRoot;
};
