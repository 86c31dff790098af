#include "USBQueries.h"

#include "USBDescriptors.h"
#include "USBErrors.h"
#include "USBSysfs.h"
#include "UsbDeviceRequests.h"

#include <QLocale>

#include <memory>
#include <optional>

namespace {

// A device's texts: asked of the device itself, in the language chosen for the
// report, when its usbfs node lets this user; else as its kernel driver read them.
class DeviceTexts {
public:
    DeviceTexts(const USBSysfs& sysfs, const QString& name) : m_requests(sysfs.Requests(name))
    {
        if (!m_requests->IsOpen())
            return;
        const quint16 user = UsbDeviceRequests::LanguageId(QLocale::system());
        m_language = UsbDeviceRequests::ChooseLanguage(m_requests->Languages(), kReportLanguage,
                                                       UsbDeviceRequests::LanguageId(QLocale()), user, user);
    }
    QString Text(quint8 index, const QString& kernelText) const
    {
        return m_requests->String(index, m_language).value_or(kernelText);
    }

private:
    // The report asks for no particular language.
    static constexpr quint16 kReportLanguage = 0;
    std::unique_ptr<UsbDeviceRequests> m_requests;
    quint16 m_language = kReportLanguage;
};

// One configuration with its texts, and its endpoints as pipes; false (the
// records stay in the error list) when its descriptors do not read.
bool ReadConfiguration(const USBSysfs& sysfs, const USBConnectionInfo& connection, const DeviceTexts& texts,
                       const QByteArray& bytes, USBConfigurationInfo& configuration, QList<USBPipeInfo>& pipes)
{
    USBRawConfiguration raw;
    if (!GetConnectedDeviceConfiguration(bytes, raw))
        return false;
    USBConfigurationInfo result;
    result.Descriptor = CountedConfiguration(
        raw.Descriptor, texts.Text(raw.Descriptor.iConfiguration,
                                   sysfs.OptionalText(connection.DeviceFolder, QStringLiteral("configuration"))));
    for (const USBRawInterface& interface : raw.Interfaces) {
        USBInterfaceInfo info;
        info.Descriptor = CountedInterface(
            interface.Descriptor, texts.Text(interface.Descriptor.iInterface,
                                             sysfs.InterfaceText(connection, interface.Descriptor.bInterfaceNumber)));
        for (const USBRawEndpointDescriptor& endpoint : interface.Endpoints) {
            info.Endpoints.append(CountedEndpoint(endpoint));
            pipes.append({CountedEndpoint(endpoint), 0});
        }
        result.Interfaces.append(info);
    }
    configuration = result;
    return true;
}

// The start every hub query shares: a cleared error list, hub type 0, the
// arguments checked and the hub's own information read.
bool StartHubQuery(const USBSysfs& sysfs, const QString& source, const QString& hubName, std::optional<qint32> port,
                   qint32 traceLocation, quint8& hubType, USBNodeInformation& node)
{
    ClearUSBErrors();
    hubType = USBHubTypeNone;
    if (hubName.isEmpty()) {
        AddUSBInternalError(USBError::IllegalFunctionCall, source, 1);
        return false;
    }
    if (port && (*port < 1 || *port > 255)) {
        AddUSBInternalError(USBError::IllegalFunctionCall, source, 2);
        return false;
    }
    if (!sysfs.GetNodeInformation(hubName, node)) {
        AddUSBErrorTrace(source, traceLocation);
        return false;
    }
    return true;
}

} // namespace

bool USBGetHub(const USBSysfs& sysfs, const QString& hubName, USBHubInfo& hub, quint8& hubType)
{
    USBNodeInformation node;
    if (!StartHubQuery(sysfs, QStringLiteral("USBGetHub"), hubName, std::nullopt, 11, hubType, node))
        return false;
    USBHubInfo result;
    result.HubName = hubName;
    // The hub descriptor is not in sysfs: only the hub's usbfs node answers for it.
    if (const auto fields = sysfs.Requests(hubName)->HubDescriptor(sysfs.IsSuperSpeed(hubName))) {
        result.PowerSwitchingMode = fields->PowerSwitchingMode;
        result.OverCurrentMode = fields->OverCurrentMode;
        result.PowerOnToPowerGood = fields->PowerOnToPowerGood;
        result.HubControlCurrent = fields->HubControlCurrent;
        result.IsCompoundDevice = fields->IsCompoundDevice;
    } else {
        result.PowerOnToPowerGood = USBHubInfo::kNotRead;
    }
    result.NumberOfPorts = node.NumberOfPorts;
    result.IsBusPowered = node.HubIsBusPowered;
    result.PortRemovable = node.PortRemovable;
    hub = result;
    hubType = USBHubTypeHub;
    return true;
}

bool USBGetHubPortList(const USBSysfs& sysfs, const QString& hubName, USBPortList& ports, quint8& hubType)
{
    USBNodeInformation node;
    if (!StartHubQuery(sysfs, QStringLiteral("USBGetHubPortList"), hubName, std::nullopt, 10, hubType, node))
        return false;
    USBPortList result;
    for (qint32 port = 1; port <= node.NumberOfPorts; ++port)
        result.Ports.append({hubName, port, node.PortRemovable[port - 1], sysfs.PortConnectionStatus(hubName, port)});
    result.PortCount = node.NumberOfPorts;
    ports = result;
    hubType = USBHubTypeHub;
    return true;
}

bool USBGetHubPortDevice(const USBSysfs& sysfs, const QString& hubName, qint32 port, USBPortDeviceInfo& device,
                         quint8& hubType, qint32& connectionStatus)
{
    const QString source = QStringLiteral("USBGetHubPortDevice");
    connectionStatus = -1;
    USBNodeInformation node;
    if (!StartHubQuery(sysfs, source, hubName, port, 10, hubType, node))
        return false;
    if (port > node.NumberOfPorts) {
        AddUSBInternalError(USBError::PortNotFound, source, 12);
        return false;
    }
    USBConnectionInfo connection;
    if (!sysfs.GetNodeConnectionInformation(hubName, port, connection)) {
        AddUSBErrorTrace(source, 20);
        return false;
    }
    connectionStatus = connection.ConnectionStatus;
    if (connection.ConnectionStatus == USBConnectionStatus::NoDeviceConnected) {
        AddUSBInternalError(USBError::NoDeviceConnected, source, 21);
        return false;
    }

    USBPortDeviceInfo result;
    result.DeviceIsHub = connection.DeviceIsHub;
    if (connection.DeviceIsHub) {
        quint8 innerType = USBHubTypeNone;
        if (!USBGetHub(sysfs, connection.DeviceName, result.Hub, innerType)) {
            AddUSBErrorTrace(source, 23);
            return false;
        }
    }
    USBDeviceInfo& info = result.Device;
    info.DeviceRemovable = node.PortRemovable[port - 1];
    info.ConnectionStatus = connection.ConnectionStatus;
    const DeviceTexts texts(sysfs, connection.DeviceName);
    // iManufacturer, iProduct and iSerialNumber stand at bytes 14 to 16 of the device descriptor.
    const auto deviceText = [&](qsizetype at, const char* attribute) {
        const quint8 index = connection.DeviceDescriptor.size() > at ? quint8(connection.DeviceDescriptor[at]) : 0;
        return texts.Text(index, sysfs.OptionalText(connection.DeviceFolder, QString::fromLatin1(attribute)));
    };
    const USBDeviceStrings strings{deviceText(14, "manufacturer"), deviceText(15, "product"), deviceText(16, "serial")};
    info.DeviceDescriptor = CountedDeviceDescriptor(connection.DeviceDescriptor, strings);
    info.CurrentConfigurationValue = connection.CurrentConfigurationValue;
    info.Speed = connection.Speed;
    info.DeviceAddress = connection.DeviceAddress;

    // The first configuration is the one shown; the open pipes are the
    // endpoints of the one in use.
    const quint8 inUse = connection.CurrentConfigurationValue;
    for (qsizetype i = 0; i < connection.Configurations.size(); ++i) {
        const QByteArray& bytes = connection.Configurations[i];
        const bool active = inUse != 0 && bytes.size() > 5 && quint8(bytes[5]) == inUse;
        if (i != 0 && !active)
            continue;
        USBConfigurationInfo configuration;
        QList<USBPipeInfo> pipes;
        const bool read = ReadConfiguration(sysfs, connection, texts, bytes, configuration, pipes);
        if (read && active)
            info.Pipes = pipes;
        if (i == 0 && read) {
            info.HasConfiguration = true;
            info.Configuration = configuration;
        }
    }
    info.NumberOfOpenPipes = qint32(info.Pipes.size());
    info.PipeCount = info.NumberOfOpenPipes;

    // Every device is keyed by its sysfs folder, the key the printer listing
    // gives a USB printer, so the report finds the transmit port's device and
    // an empty key (no USB transmit port) matches none; the description names
    // the driver.
    info.DriverKeyName = connection.DeviceFolder;
    info.DriverDescription = sysfs.DriverName(connection);
    if (connection.DeviceIsHub)
        info.NodeName = connection.DeviceName;
    device = result;
    hubType = USBHubTypeHub;
    return true;
}

USBDeviceInfo PortDeviceToDeviceInfo(const USBPortDeviceInfo& device) { return device.Device; }

USBHubNodeInfo PortDeviceToHubNodeInfo(const USBPortDeviceInfo& device)
{
    USBHubNodeInfo hub{device.Hub, device.Device};
    hub.Device.NodeName.clear();
    return hub;
}
