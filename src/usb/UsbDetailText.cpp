#include "usb/UsbDetailText.h"

#include "platform/CodePage1252.h"
#include "usb/UsbDeviceDetail.h"
#include "usb/UsbNodeRecords.h"

#include <QLocale>

#include <iterator>

using namespace UsbDetailFormat;

qint32 UsbDetailLines::Add(const QString& text, qint32 parent)
{
    m_lines.append({text, parent});
    return static_cast<qint32>(m_lines.size() - 1);
}

qint32 UsbDetailLines::Depth(qint32 index) const
{
    qint32 depth = 0;
    // Parents always come before their children, so the climb ends.
    for (qint32 at = m_lines[index].Parent; at != TopLevel; at = m_lines[at].Parent)
        ++depth;
    return depth;
}

QByteArray UsbDetailLines::ExportBytes() const
{
    QString text;
    for (qint32 i = 0; i < m_lines.size(); ++i)
        text += QString(Depth(i), QLatin1Char('\t')) + m_lines[i].Text + QStringLiteral("\r\n");
    return platform::ToCp1252(text);
}

namespace UsbDetailFormat {

QString Grouped(qint64 value)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

QString Plain(qint64 value) { return QString::number(value); }

QString YesNo(bool value) { return value ? QStringLiteral("Yes") : QStringLiteral("No"); }

QString OrNone(const QString& text) { return text.isEmpty() ? QStringLiteral("[None]") : text; }

QString ConnectionStatus(qint32 status)
{
    static const char* const kTexts[] = {"No device connected",
                                         "Device connected",
                                         "Device failed enumeration",
                                         "General device failure",
                                         "Device caused over-current",
                                         "Not enough power to use device",
                                         "Not enough bandwidth to use device",
                                         "Hub nested too deeply",
                                         "Device is in an unsupported legacy hub",
                                         "Device is being enumerated",
                                         "Device is being reset"};
    if (status >= 0 && status < static_cast<qint32>(std::size(kTexts)))
        return QString::fromLatin1(kTexts[status]);
    return Plain(status) + QStringLiteral(" - [Unknown]");
}

} // namespace UsbDetailFormat

namespace {

// The hub's power switching (zero "Ganged") or over-current protection (zero "Global") mode.
QString HubMode(quint8 mode, const char* zero, const char* unknown)
{
    switch (mode) {
    case 0:
        return QString::fromLatin1(zero);
    case 1:
        return QStringLiteral("Individual");
    case 2:
        return QStringLiteral("None");
    default:
        return Plain(mode) + QString::fromLatin1(unknown);
    }
}

void AddHubLines(UsbDetailLines& lines, qint32 top, const USBHubInfo& hub, const QString& nameLabel)
{
    lines.Add(nameLabel + hub.HubName, top);
    lines.Add(QStringLiteral("Number of ports: ") + Grouped(hub.NumberOfPorts), top);
    // Without the hub descriptor these are unknown, and the lines say so.
    const bool read = hub.DescriptorRead();
    const auto value = [read](const QString& text) { return read ? text : QStringLiteral("(could not be read)"); };
    lines.Add(QStringLiteral("Power switching mode: ") +
                  value(HubMode(hub.PowerSwitchingMode, "Ganged", " - [Unknown]")),
              top);
    lines.Add(QStringLiteral("Over-current protection mode: ") +
                  value(HubMode(hub.OverCurrentMode, "Global", " - <Unknown>")),
              top);
    lines.Add(QStringLiteral("Power on time interval: ") +
                  value(Grouped(2 * qint64(hub.PowerOnToPowerGood)) + QStringLiteral(" ms")),
              top);
    lines.Add(QStringLiteral("Hub control current mA: ") +
                  value(Grouped(hub.HubControlCurrent) + QStringLiteral(" mA")),
              top);
    lines.Add(QStringLiteral("Is a component of a compound device: ") + value(YesNo(hub.IsCompoundDevice)), top);
    lines.Add(QStringLiteral("Hub is externally powered: ") + YesNo(!hub.IsBusPowered), top);
    const qint32 ports = lines.Add(QStringLiteral("Ports"), top);
    if (hub.NumberOfPorts == 0)
        return;
    for (qsizetype i = 1; i <= hub.PortRemovable.size(); ++i) {
        const qint32 port = lines.Add(QStringLiteral("Port ") + Plain(i), ports);
        lines.Add(QStringLiteral("Device connected to this port can be removed: ") + YesNo(hub.PortRemovable[i - 1]),
                  port);
    }
}

void AddHostController(UsbDetailLines& lines, const USBHostControllerInfo& controller)
{
    const qint32 top = lines.Add(QStringLiteral("Host Controller"));
    const qint32 driver =
        lines.Add(QStringLiteral("Device Driver Description: ") + OrNone(controller.DriverDescription), top);
    lines.Add(QStringLiteral("Device Class GUID Key: ") + controller.DriverKeyName, driver);
    const qint32 interfaceClass = lines.Add(QStringLiteral("Interface Class: ") + OrNone(controller.ClassName), top);
    lines.Add(QStringLiteral("Interface Class GUID Key: ") + OrNone(controller.ClassGuid), interfaceClass);
    lines.Add(QStringLiteral("Controller Index: ") + (controller.ControllerIndex == USBNullIndex
                                                          ? QStringLiteral("[None]")
                                                          : Plain(controller.ControllerIndex)),
              top);
    lines.Add(QStringLiteral("Controller Path: ") + controller.ControllerPath, top);
    lines.Add(QStringLiteral("Root Hub Name: ") + controller.RootHubName, top);
}

void AddPort(UsbDetailLines& lines, const USBPortInfo& port)
{
    const qint32 top = lines.Add(QStringLiteral("Port"));
    lines.Add(QStringLiteral("Port Number: ") + Grouped(port.PortNumber), top);
    lines.Add(QStringLiteral("Device connected to this port can be removed: ") + YesNo(port.DeviceRemovable), top);
    lines.Add(QStringLiteral("Connected Device Status: ") + ConnectionStatus(port.ConnectionStatus), top);
}

// The hub's device block is made before its hub lines, so the export writes it first.
void AddHub(UsbDetailLines& lines, const USBHubNodeInfo& hub, const UsbNameTables& names)
{
    const qint32 top = lines.Add(QStringLiteral("Hub"));
    AddDeviceDetails(lines, lines.Add(QStringLiteral("USB Device Data")), hub.Device, names);
    AddHubLines(lines, top, hub.Hub, QStringLiteral("Hub Name: "));
}

} // namespace

UsbDetailLines UsbNodeDetails(const USBNodeList& list, qint32 nodeIndex, const UsbNameTables& names)
{
    UsbDetailLines lines;
    const USBNodeLink* node = UsbNodeAt(list, nodeIndex);
    if (!node)
        return lines;
    switch (node->Kind) {
    case USBNodeKind::Root:
        lines.Add(QStringLiteral("This is the root node. Select a child node in the above list for more information."));
        break;
    case USBNodeKind::MIParent:
        lines.Add(QStringLiteral("This is the parent of a multi-interface node. Select a child node in the above "
                                 "list for more information."));
        break;
    case USBNodeKind::HostController:
        if (const USBHostControllerInfo* controller = UsbHostControllerOf(list, *node))
            AddHostController(lines, *controller);
        break;
    case USBNodeKind::RootHub:
        if (const USBHubInfo* hub = UsbRootHubOf(list, *node))
            AddHubLines(lines, lines.Add(QStringLiteral("Root Hub")), *hub, QStringLiteral("Root Hub Name: "));
        break;
    case USBNodeKind::Hub:
        if (const USBHubNodeInfo* hub = UsbHubOf(list, *node))
            AddHub(lines, *hub, names);
        break;
    case USBNodeKind::Port:
        if (const USBPortInfo* port = UsbPortOf(list, *node))
            AddPort(lines, *port);
        break;
    case USBNodeKind::Device:
        if (const USBDeviceInfo* device = UsbDeviceOf(list, *node))
            AddDeviceDetails(lines, lines.Add(QStringLiteral("Device")), *device, names);
        break;
    default:
        break;
    }
    return lines;
}
