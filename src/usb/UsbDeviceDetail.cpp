#include "usb/UsbDeviceDetail.h"

#include "usb/UsbDetailText.h"

#include <cstring>

using namespace UsbDetailFormat;

namespace {

QString Padded(quint64 bits, qint32 digits, qint32 width)
{
    return QString::number(bits, 16).toUpper().rightJustified(digits > 0 ? digits : width, QLatin1Char('0'));
}

template <typename T> QString MemoryBytes(T value)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    QString text;
    for (const unsigned char byte : bytes)
        text += HexByte(byte);
    return text;
}

QString Hex(quint8 value) { return HexEx(value) + QLatin1Char('h'); }
QString Hex(qint16 value) { return HexEx(value) + QLatin1Char('h'); }

QString Version(quint8 major, quint8 minor) { return HexByte(major) + QLatin1Char('.') + HexByte(minor); }

QString Quoted(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("[None]") : QLatin1Char('"') + text + QLatin1Char('"');
}

QString SpeedText(quint8 speed)
{
    switch (speed) {
    case USBSpeed::Unknown:
        return QStringLiteral("Unknown");
    case USBSpeed::Low:
        return QStringLiteral("Low");
    case USBSpeed::Full:
        return QStringLiteral("Full");
    case USBSpeed::LowOrFull:
        return QStringLiteral("Low or full");
    case USBSpeed::High:
        return QStringLiteral("High");
    default:
        return Plain(speed) + QStringLiteral(" - [Unknown]");
    }
}

QString DeviceClassNote(quint8 deviceClass)
{
    if (deviceClass == 0)
        return QStringLiteral(" - Configuration interfaces specify own class information, interfaces operate "
                              "independently");
    if (deviceClass == 255)
        return QStringLiteral(" - Device class is vendor specific");
    return {};
}

QString ProtocolNote(quint8 protocol)
{
    if (protocol == 0)
        return QStringLiteral(" - No class-specific protocol");
    if (protocol == 255)
        return QStringLiteral(" - Vendor-specific protocol");
    return {};
}

QString TransferType(quint8 attributes)
{
    static const char* const kTypes[] = {"Control", "Isochronous", "Bulk", "Interrupt"};
    return QString::fromLatin1(kTypes[attributes & 3]);
}

void AddDeviceDescriptor(UsbDetailLines& lines, qint32 parent, const USBDeviceDescriptorInfo& d,
                         const UsbNameTables& names)
{
    if (d.FieldCount == 0) {
        lines.Add(QStringLiteral("[None]"), parent);
        return;
    }
    const auto line = [&](int count, const QString& text) {
        if (d.FieldCount >= count)
            lines.Add(text, parent);
    };
    line(2, QStringLiteral("Device USB version:") + Version(d.USBVersionMajor, d.USBVersionMinor));
    line(3, QStringLiteral("Device class:") + Hex(d.DeviceClass) + DeviceClassNote(d.DeviceClass));
    line(4, QStringLiteral("Device subclass:") + Hex(d.DeviceSubClass));
    line(5, QStringLiteral("Device protocol:") + Hex(d.DeviceProtocol));
    line(6, QStringLiteral("Control end point max packet size: ") + Plain(d.MaxPacketSize0));
    if (d.FieldCount >= 7) {
        QString vendor = QStringLiteral("Vendor ID: ") + Hex(d.VendorID);
        const QString name = names.VendorName ? names.VendorName(d.VendorID) : QString();
        if (!name.isEmpty())
            vendor += QStringLiteral(" - ") + name;
        lines.Add(vendor, parent);
    }
    line(8, QStringLiteral("Product ID: ") + Hex(d.ProductID));
    line(9, QStringLiteral("Device version: ") + Version(d.DeviceVersionMajor, d.DeviceVersionMinor));
    line(10, QStringLiteral("Manufacturer: ") + Quoted(d.Manufacturer));
    line(11, QStringLiteral("Product: ") + Quoted(d.Product));
    line(12, QStringLiteral("Serial Number: ") + Quoted(d.SerialNumber));
    line(13, QStringLiteral("Number of configurations: ") + Plain(d.NumConfigurations));
}

void AddPipes(UsbDetailLines& lines, qint32 parent, const USBDeviceInfo& device)
{
    if (device.PipeCount == 0) {
        lines.Add(QStringLiteral("[None]"), parent);
        return;
    }
    for (qsizetype k = 1; k <= device.Pipes.size(); ++k) {
        const USBPipeInfo& pipe = device.Pipes[k - 1];
        const qint32 pipeLine = lines.Add(QStringLiteral("Pipe Number") + Plain(k), parent);
        const qint32 endpoint = lines.Add(QStringLiteral("Endpoint ") + Plain(k), pipeLine);
        AddEndpointDetails(lines, endpoint, pipe.Endpoint);
        lines.Add(QStringLiteral("Schedule Offset: ") + Grouped(pipe.ScheduleOffset) + QStringLiteral(" ms"), endpoint);
    }
}

void AddConfigurationDescriptor(UsbDetailLines& lines, qint32 parent, const USBConfigurationDescriptorInfo& c)
{
    if (c.FieldCount >= 2)
        lines.Add(QStringLiteral("Number of interfaces: ") + Grouped(c.NumInterfaces), parent);
    if (c.FieldCount >= 3)
        lines.Add(QStringLiteral("Configuration value: ") + Plain(c.ConfigurationValue), parent);
    if (c.FieldCount >= 4)
        lines.Add(QStringLiteral("Configuration: ") + Quoted(c.Configuration), parent);
    const bool selfPowered = c.Attributes & 0x40;
    if (c.FieldCount >= 5) {
        const qint32 attributes =
            lines.Add(QStringLiteral("Attributes ") + HexEx(c.Attributes, 2) + QLatin1Char('h'), parent);
        if (c.Attributes != 0) {
            lines.Add(selfPowered ? QStringLiteral("Self-powered") : QStringLiteral("Bus-powered"), attributes);
            if (c.Attributes & 0x20)
                lines.Add(QStringLiteral("Remote wakeup"), attributes);
        }
    }
    if (c.FieldCount >= 6 && !selfPowered)
        lines.Add(QStringLiteral("Maximum power consumption:") + Plain(2 * c.MaxPower) + QStringLiteral(" mA"), parent);
}

void AddInterfaceDescriptor(UsbDetailLines& lines, qint32 parent, const USBInterfaceDescriptorInfo& i,
                            const UsbNameTables& names)
{
    if (i.FieldCount >= 2)
        lines.Add(QStringLiteral("Interface number: ") + Plain(i.InterfaceNumber), parent);
    if (i.FieldCount >= 3)
        lines.Add(QStringLiteral("Alternate setting: ") + Plain(i.AlternateSetting), parent);
    if (i.FieldCount >= 4)
        lines.Add(QStringLiteral("Number of endpoints: ") + Grouped(i.NumEndpoints), parent);
    if (i.FieldCount >= 5)
        lines.Add(QStringLiteral("Interface Class: ") + Hex(i.InterfaceClass) +
                      (names.ClassName ? names.ClassName(i.InterfaceClass) : QString()),
                  parent);
    if (i.FieldCount >= 6)
        lines.Add(QStringLiteral("Interface sub class: ") + Hex(i.InterfaceSubClass), parent);
    if (i.FieldCount >= 7)
        lines.Add(QStringLiteral("Interface protocol: ") + Hex(i.InterfaceProtocol) + ProtocolNote(i.InterfaceProtocol),
                  parent);
    lines.Add(QStringLiteral("Interface sub class and protocol meaning: ") +
                  (names.SubClassName ? names.SubClassName(i.InterfaceClass, i.InterfaceSubClass, i.InterfaceProtocol)
                                      : QString()),
              parent);
    if (i.FieldCount >= 8)
        lines.Add(QStringLiteral("Interface: ") + Quoted(i.Interface), parent);
}

void AddConfiguration(UsbDetailLines& lines, qint32 parent, const USBConfigurationInfo& configuration,
                      const UsbNameTables& names)
{
    const qint32 top = lines.Add(QStringLiteral("Configuration"), parent);
    AddConfigurationDescriptor(lines, lines.Add(QStringLiteral("Descriptor"), top), configuration.Descriptor);
    if (configuration.Descriptor.NumInterfaces == 0)
        return;
    for (qsizetype k = 1; k <= configuration.Interfaces.size(); ++k) {
        const USBInterfaceInfo& interface = configuration.Interfaces[k - 1];
        const qint32 interfaceLine = lines.Add(QStringLiteral("Interface ") + Plain(k), top);
        AddInterfaceDescriptor(lines, lines.Add(QStringLiteral("Descriptor"), interfaceLine), interface.Descriptor,
                               names);
        if (interface.Descriptor.NumEndpoints == 0)
            continue;
        for (qsizetype m = 1; m <= interface.Endpoints.size(); ++m)
            AddEndpointDetails(lines, lines.Add(QStringLiteral("Endpoint ") + Plain(m), interfaceLine),
                               interface.Endpoints[m - 1]);
    }
}

} // namespace

QString HexEx(quint8 value, qint32 digits) { return Padded(value, digits, 2); }
QString HexEx(qint16 value, qint32 digits) { return Padded(static_cast<quint16>(value), digits, 4); }
QString HexEx(qint32 value, qint32 digits) { return Padded(static_cast<quint32>(value), digits, 8); }
QString HexEx(float value) { return MemoryBytes(value); }
QString HexEx(double value) { return MemoryBytes(value); }

QString HexByte(quint8 value) { return Padded(value, 2, 2); }

void AddDeviceDetails(UsbDetailLines& lines, qint32 parent, const USBDeviceInfo& device, const UsbNameTables& names)
{
    if (!device.NodeName.isEmpty())
        lines.Add(QStringLiteral("Name: ") + device.NodeName, parent);
    lines.Add(QStringLiteral("Device is removable: ") + YesNo(device.DeviceRemovable), parent);
    lines.Add(QStringLiteral("Connection Status: ") + ConnectionStatus(device.ConnectionStatus), parent);
    AddDeviceDescriptor(lines, lines.Add(QStringLiteral("Device Descriptor"), parent), device.DeviceDescriptor, names);
    lines.Add(QStringLiteral("Current configuration value:") + Plain(device.CurrentConfigurationValue), parent);
    lines.Add(QStringLiteral("Device Speed:") + SpeedText(device.Speed), parent);
    lines.Add(QStringLiteral("Device Address:") + Grouped(device.DeviceAddress), parent);
    const qint32 driver =
        lines.Add(QStringLiteral("Device Driver Description: ") + OrNone(device.DriverDescription), parent);
    lines.Add(QStringLiteral("Device Class GUID Key: ") + device.DriverKeyName, driver);
    lines.Add(QStringLiteral("Number of open pipes: ") + Grouped(device.NumberOfOpenPipes), parent);
    AddPipes(lines, lines.Add(QStringLiteral("Pipes"), parent), device);
    if (device.HasConfiguration)
        AddConfiguration(lines, parent, device.Configuration, names);
}

void AddEndpointDetails(UsbDetailLines& lines, qint32 parent, const USBEndpointInfo& endpoint)
{
    if (endpoint.FieldCount >= 2) {
        lines.Add(QStringLiteral("Endpoint address:  ") + Hex(endpoint.EndpointAddress), parent);
        lines.Add(QStringLiteral("Endpoint number:  ") + Plain(endpoint.EndpointAddress & 15), parent);
        lines.Add(endpoint.EndpointAddress & 0x80 ? QStringLiteral("Type: IN Endpoint")
                                                  : QStringLiteral("Type: OUT Endpoint"),
                  parent);
    }
    if (endpoint.FieldCount >= 3) {
        lines.Add(QStringLiteral("Attributes: ") + Hex(endpoint.Attributes), parent);
        lines.Add(QStringLiteral("Endpoint Transfer Type: ") + TransferType(endpoint.Attributes), parent);
    }
    if (endpoint.FieldCount >= 4)
        lines.Add(QStringLiteral("Maximum packet size: ") + Grouped(endpoint.MaxPacketSize), parent);
    if (endpoint.FieldCount >= 5)
        lines.Add(QStringLiteral("Polling interval: ") + Plain(endpoint.Interval) + QStringLiteral(" ms"), parent);
}
