#include "PortDevices.h"

#include <QDir>
#include <QRegularExpression>
#include <QSerialPortInfo>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace platform {
namespace {

const QString kDeviceFolder = QStringLiteral("/dev/");

// A device node name relative to /dev, split into its family and number.
struct DeviceName {
    QString name;   // "ttyUSB0"
    QString family; // "ttyUSB"
    int number = -1;
};

// Accepts "ttyUSB0" and "/dev/ttyUSB0"; nodes in sub-folders (/dev/usb/lp0) are no ports.
std::optional<DeviceName> SplitDeviceName(const QString& deviceName)
{
    static const QRegularExpression pattern(QStringLiteral("^([^/]*?)([0-9]*)$"));
    const QString name = deviceName.startsWith(kDeviceFolder) ? deviceName.mid(kDeviceFolder.size()) : deviceName;
    const QRegularExpressionMatch match = pattern.match(name);
    if (name.isEmpty() || !match.hasMatch())
        return std::nullopt;
    const QString digits = match.captured(2);
    return DeviceName{name, match.captured(1), digits.isEmpty() ? -1 : digits.toInt()};
}

int SerialFamilyRank(const QString& family)
{
    static const QStringList known{QStringLiteral("ttyS"), QStringLiteral("ttyUSB"), QStringLiteral("ttyACM")};
    const qsizetype rank = known.indexOf(family);
    return rank < 0 ? int(known.size()) : int(rank);
}

// "COM3:", "com3", " LPT01: " → kind "COM"/"LPT" and number 3/1.
std::optional<std::pair<QString, int>> SplitPortName(const QString& portName)
{
    static const QRegularExpression pattern(QStringLiteral("^(COM|LPT)([0-9]{1,6}):?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(portName.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int number = match.captured(2).toInt();
    if (number < 1)
        return std::nullopt;
    return std::make_pair(match.captured(1).toUpper(), number);
}

QString DevicePathIn(const QList<PortDevice>& devices, const QString& portName)
{
    for (const PortDevice& device : devices) {
        if (device.portName == portName)
            return device.devicePath;
    }
    return {};
}

QString DevicePathOfKind(const QString& portName, const QString& kind)
{
    if (portName.startsWith(u'/'))
        return portName;
    const auto port = SplitPortName(portName);
    if (!port || port->first != kind)
        return {};
    const QString name = QStringLiteral("%1%2:").arg(kind).arg(port->second);
    return DevicePathIn(kind == u"COM" ? SerialPortDevices() : ParallelPortDevices(), name);
}

} // namespace

QList<PortDevice> NumberSerialDevices(const QStringList& deviceNames)
{
    std::vector<DeviceName> devices;
    for (const QString& deviceName : deviceNames) {
        const auto device = SplitDeviceName(deviceName);
        const bool known = device && std::any_of(devices.begin(), devices.end(),
                                                 [&](const DeviceName& d) { return d.name == device->name; });
        if (device && !known)
            devices.push_back(*device);
    }
    const auto key = [](const DeviceName& d) {
        const int rank = SerialFamilyRank(d.family);
        return std::make_tuple(rank, d.family, d.number);
    };
    std::sort(devices.begin(), devices.end(),
              [&](const DeviceName& a, const DeviceName& b) { return key(a) < key(b); });
    QList<PortDevice> numbered;
    for (const DeviceName& device : devices)
        numbered.append({QStringLiteral("COM%1:").arg(numbered.size() + 1), kDeviceFolder + device.name});
    return numbered;
}

QList<PortDevice> NumberParallelDevices(const QStringList& deviceNames)
{
    std::map<int, DeviceName> byNumber;
    for (const QString& deviceName : deviceNames) {
        const auto device = SplitDeviceName(deviceName);
        if (!device || device->number < 0)
            continue;
        const bool printer = device->family == u"lp";
        if (printer || (device->family == u"parport" && !byNumber.count(device->number)))
            byNumber[device->number] = *device;
    }
    QList<PortDevice> numbered;
    for (const auto& [number, device] : byNumber)
        numbered.append({QStringLiteral("LPT%1:").arg(number + 1), kDeviceFolder + device.name});
    return numbered;
}

QList<PortDevice> SerialPortDevices()
{
    static const QRegularExpression serialFamilies(QStringLiteral("^tty(S|USB|ACM|AMA)[0-9]+$"));
    QStringList names;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        if (serialFamilies.match(port.portName()).hasMatch())
            names.append(port.portName());
    }
    return NumberSerialDevices(names);
}

QList<PortDevice> ParallelPortDevices()
{
    return NumberParallelDevices(
        QDir(kDeviceFolder).entryList({QStringLiteral("lp*"), QStringLiteral("parport*")}, QDir::System | QDir::Files));
}

QString DevicePathForPort(const QString& portName)
{
    const QString serial = SerialDevicePath(portName);
    return serial.isEmpty() ? ParallelDevicePath(portName) : serial;
}

QString SerialDevicePath(const QString& portName) { return DevicePathOfKind(portName, QStringLiteral("COM")); }

QString ParallelDevicePath(const QString& portName) { return DevicePathOfKind(portName, QStringLiteral("LPT")); }

} // namespace platform
