#include "USBSysfs.h"

#include "USBDescriptors.h"
#include "USBErrors.h"
#include "UsbDeviceRequests.h"
#include "platform/SysfsAttribute.h"
#include "platform/SystemErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>

namespace {

// A device's descriptors are the largest attribute: 18 bytes and at most
// 255 configurations of up to 65535 bytes each. Nothing larger is taken.
constexpr qint64 kAttributeLimit = 18 + 255 * 65535;
constexpr quint8 kHubClass = 9;
constexpr quint8 kSelfPowered = 0x40;

// A failure is recorded, unless the file is absent and may be.
bool ReadAttribute(const QString& path, bool mayBeAbsent, QByteArray& data)
{
    const int error = platform::ReadSysfsAttribute(path, kAttributeLimit, data);
    if (error == 0)
        return true;
    if (!(mayBeAbsent && error == ENOENT))
        AddUSBApiError(platform::WinErrorFromErrno(error), QStringLiteral("GetDeviceData"), 10);
    return false;
}

QString LinkName(const QString& link) { return QFileInfo(QFileInfo(link).symLinkTarget()).fileName(); }

quint8 SpeedCode(const QString& speed)
{
    if (speed == QLatin1String("1.5"))
        return USBSpeed::Low;
    if (speed == QLatin1String("12"))
        return USBSpeed::Full;
    bool ok = false;
    const int megabits = speed.toInt(&ok);
    return ok && megabits >= 480 ? USBSpeed::High : USBSpeed::Unknown;
}

} // namespace

USBSysfs::USBSysfs(QString root, QString devRoot)
    : m_root(std::move(root)),
      m_devRoot(!devRoot.isEmpty()                ? std::move(devRoot)
                : m_root == QLatin1String("/sys") ? QStringLiteral("/dev")
                                                  : m_root + QStringLiteral("/dev"))
{
}

std::unique_ptr<UsbDeviceRequests> USBSysfs::Requests(const QString& name) const
{
    const QString folder = DeviceFolder(name);
    bool busOk = false;
    bool addressOk = false;
    const qint32 bus = OptionalText(folder, QStringLiteral("busnum")).toInt(&busOk);
    const qint32 address = OptionalText(folder, QStringLiteral("devnum")).toInt(&addressOk);
    return std::make_unique<UsbDeviceRequests>(m_devRoot, busOk ? bus : 0, addressOk ? address : 0);
}

bool USBSysfs::IsSuperSpeed(const QString& name) const
{
    bool ok = false;
    const int megabits = OptionalText(DeviceFolder(name), QStringLiteral("speed")).toInt(&ok);
    return ok && megabits >= 5000;
}

bool USBSysfs::GetDeviceData(const QString& folder, const QString& attribute, QByteArray& data) const
{
    return ReadAttribute(folder + u'/' + attribute, false, data);
}

QString USBSysfs::OptionalText(const QString& folder, const QString& attribute) const
{
    QByteArray data;
    return ReadAttribute(folder + u'/' + attribute, true, data) ? QString::fromUtf8(data).trimmed() : QString();
}

QString USBSysfs::DeviceFolder(const QString& name) const
{
    const QString link = m_root + QStringLiteral("/bus/usb/devices/") + name;
    const QString folder = QFileInfo(link).canonicalFilePath();
    return folder.isEmpty() ? link : folder;
}

bool USBSysfs::ReadNumber(const QString& folder, const QString& attribute, int base, qint32 maximum,
                          const QString& source, qint32 location, qint32& value) const
{
    QByteArray data;
    if (!GetDeviceData(folder, attribute, data)) {
        AddUSBErrorTrace(source, 10);
        return false;
    }
    bool ok = false;
    const qint32 number = data.trimmed().toInt(&ok, base);
    if (!ok || number < 0 || number > maximum) {
        AddUSBInternalError(USBError::InvalidData, source, location);
        return false;
    }
    value = number;
    return true;
}

bool USBSysfs::USBGetHostControllerList(USBHostControllerList& list) const
{
    ClearUSBErrors();
    static const QRegularExpression rootHub(QStringLiteral("^usb([0-9]{1,3})$"));
    QStringList names =
        QDir(m_root + QStringLiteral("/bus/usb/devices")).entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    names.removeIf([](const QString& name) { return !rootHub.match(name).hasMatch(); });
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.mid(3).toInt() < b.mid(3).toInt(); });

    USBHostControllerList result;
    for (const QString& name : names) {
        const QString folder = DeviceFolder(name);
        const QString controller = QFileInfo(folder).path();
        USBHostControllerInfo info;
        info.ControllerPath = controller;
        info.ClassName = LinkName(controller + QStringLiteral("/subsystem"));
        info.DriverKeyName = LinkName(controller + QStringLiteral("/driver"));
        info.DriverDescription = OptionalText(folder, QStringLiteral("product"));
        info.RootHubName = name;
        result.Controllers.append(info);
    }
    result.Count = qint32(result.Controllers.size());
    list = result;
    return true;
}

bool USBSysfs::GetNodeInformation(const QString& hubName, USBNodeInformation& info) const
{
    const QString source = QStringLiteral("GetNodeInformation");
    const QString folder = DeviceFolder(hubName);
    qint32 deviceClass = 0;
    if (!ReadNumber(folder, QStringLiteral("bDeviceClass"), 16, 255, source, 21, deviceClass))
        return false;
    if (deviceClass != kHubClass) {
        AddUSBInternalError(USBError::UnsupportedHubType, source, 40);
        return false;
    }
    USBNodeInformation result;
    if (!ReadNumber(folder, QStringLiteral("maxchild"), 10, 255, source, 22, result.NumberOfPorts))
        return false;
    bool ok = false;
    const int attributes = OptionalText(folder, QStringLiteral("bmAttributes")).toInt(&ok, 16);
    result.HubIsBusPowered = ok && (attributes & kSelfPowered) == 0;

    // The ports hang below the hub's interface, each as "<hub>-port<n>".
    const QStringList interfaces =
        QDir(folder).entryList({QStringLiteral("*:*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (qint32 port = 1; port <= result.NumberOfPorts; ++port) {
        const QString portName = hubName + QStringLiteral("-port") + QString::number(port);
        QString connectType;
        for (const QString& interface : interfaces) {
            const QString portFolder = folder + u'/' + interface + u'/' + portName;
            if (QFileInfo(portFolder).isDir()) {
                connectType = OptionalText(portFolder, QStringLiteral("connect_type"));
                break;
            }
        }
        result.PortRemovable.append(connectType != QLatin1String("hardwired") &&
                                    connectType != QLatin1String("not used"));
    }
    info = result;
    return true;
}

bool USBSysfs::GetNodeConnectionInformation(const QString& hubName, qint32 port, USBConnectionInfo& connection) const
{
    const QString source = QStringLiteral("GetNodeConnectionInformation");
    if (port < 1 || port > 255) {
        AddUSBInternalError(USBError::IllegalFunctionCall, source, 2);
        return false;
    }
    USBConnectionInfo result;
    result.ConnectionIndex = port;
    const QFileInfo child(PortDeviceLink(hubName, port));
    if (!child.exists()) {
        connection = result;
        return true;
    }
    // A device lies in its hub's folder; anything else would let the tree loop.
    result.DeviceFolder = child.canonicalFilePath();
    result.DeviceName = QFileInfo(result.DeviceFolder).fileName();
    if (!result.DeviceFolder.startsWith(DeviceFolder(hubName) + u'/')) {
        AddUSBInternalError(USBError::InvalidData, source, 18);
        return false;
    }
    QByteArray descriptors;
    if (!GetDeviceData(result.DeviceFolder, QStringLiteral("descriptors"), descriptors)) {
        AddUSBErrorTrace(source, 10);
        return false;
    }
    USBDescriptorSet set;
    if (!SplitDescriptorSet(descriptors, set)) {
        AddUSBErrorTrace(source, 12);
        return false;
    }
    qint32 address = 0;
    if (!ReadNumber(result.DeviceFolder, QStringLiteral("devnum"), 10, 32767, source, 13, address))
        return false;
    result.ConnectionStatus = USBConnectionStatus::DeviceConnected;
    result.DeviceDescriptor = set.Device;
    result.Configurations = set.Configurations;
    result.DeviceIsHub = quint8(set.Device[4]) == kHubClass;
    result.DeviceAddress = qint16(address);
    result.CurrentConfigurationValue =
        quint8(qBound(0, OptionalText(result.DeviceFolder, QStringLiteral("bConfigurationValue")).toInt(), 255));
    result.Speed = SpeedCode(OptionalText(result.DeviceFolder, QStringLiteral("speed")));
    connection = result;
    return true;
}

qint32 USBSysfs::PortConnectionStatus(const QString& hubName, qint32 port) const
{
    return QFileInfo::exists(PortDeviceLink(hubName, port)) ? USBConnectionStatus::DeviceConnected
                                                            : USBConnectionStatus::NoDeviceConnected;
}

QString USBSysfs::InterfaceText(const USBConnectionInfo& connection, quint8 interfaceNumber) const
{
    return OptionalText(InterfaceFolder(connection, interfaceNumber), QStringLiteral("interface"));
}

QString USBSysfs::DriverName(const USBConnectionInfo& connection) const
{
    return LinkName(InterfaceFolder(connection, 0) + QStringLiteral("/driver"));
}

QString USBSysfs::PortDeviceLink(const QString& hubName, qint32 port) const
{
    // A root hub "usb<n>" has the devices "<n>-<port>", any other hub "<hub>.<port>".
    const QString name = hubName.startsWith(QLatin1String("usb")) ? hubName.mid(3) + u'-' + QString::number(port)
                                                                  : hubName + u'.' + QString::number(port);
    return m_root + QStringLiteral("/bus/usb/devices/") + name;
}

QString USBSysfs::InterfaceFolder(const USBConnectionInfo& connection, quint8 interfaceNumber) const
{
    return connection.DeviceFolder + u'/' + connection.DeviceName + u':' +
           QString::number(connection.CurrentConfigurationValue) + u'.' + QString::number(interfaceNumber);
}
