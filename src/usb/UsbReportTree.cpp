#include "usb/UsbReportTree.h"

#include "usb/UsbNodeRecords.h"

namespace {

QString KeyOf(qint32 index) { return QLatin1Char('N') + QString::number(index); }

QString Caption(const USBNodeList& list, const USBNodeLink& node, const QString& rootCaption)
{
    switch (node.Kind) {
    case USBNodeKind::Root:
        return rootCaption;
    case USBNodeKind::HostController: {
        const USBHostControllerInfo* controller = UsbHostControllerOf(list, node);
        return (controller ? controller->DriverDescription : QString()) + QStringLiteral(" (Host Controller)");
    }
    case USBNodeKind::RootHub:
        return QStringLiteral("Root Hub");
    case USBNodeKind::Port: {
        const USBPortInfo* port = UsbPortOf(list, node);
        if (!port)
            return QStringLiteral("Port");
        return QStringLiteral("Port ") + QString::number(port->PortNumber) +
               (port->ConnectionStatus != 0 ? QStringLiteral(" (Connected)") : QString());
    }
    case USBNodeKind::Hub: {
        const USBHubNodeInfo* hub = UsbHubOf(list, node);
        if (hub && !hub->Device.DriverDescription.isEmpty())
            return hub->Device.DriverDescription + QStringLiteral(" (Hub)");
        return QStringLiteral("Hub");
    }
    case USBNodeKind::MIParent:
        return QStringLiteral("Multi-Interface Parent");
    case USBNodeKind::Device: {
        const USBDeviceInfo* device = UsbDeviceOf(list, node);
        return device ? UsbDeviceCaption(*device) : QStringLiteral("Device");
    }
    default:
        return {};
    }
}

QString ImageKey(const USBNodeList& list, const USBNodeLink& node)
{
    const USBPortInfo* port = node.Kind == USBNodeKind::Port ? UsbPortOf(list, node) : nullptr;
    return (port && port->ConnectionStatus != 0 ? QStringLiteral("cI") : QStringLiteral("I")) +
           QString::number(node.Kind);
}

// The node after index in pre-order; USBNullIndex after the last one.
qint32 NextInPreOrder(const USBNodeList& list, qint32 index)
{
    const USBNodeLink* node = UsbNodeAt(list, index);
    if (node->FirstChild != USBNullIndex)
        return node->FirstChild;
    // The climb is bounded by the node count, so a list whose parents loop still ends.
    for (qint32 steps = 0; node && steps < list.NodeCount; ++steps) {
        if (node->NextSibling != USBNullIndex)
            return node->NextSibling;
        node = UsbNodeAt(list, node->Parent);
    }
    return USBNullIndex;
}

} // namespace

QString UsbDeviceCaption(const USBDeviceInfo& device)
{
    if (device.DriverDescription.isEmpty())
        return QStringLiteral("Device");
    const USBDeviceDescriptorInfo& descriptor = device.DeviceDescriptor;
    if (descriptor.Product.startsWith(descriptor.Manufacturer, Qt::CaseInsensitive) && !descriptor.Product.isEmpty())
        return descriptor.Product + QStringLiteral("  [Handled by ") + device.DriverDescription + QLatin1Char(']');
    return descriptor.Manufacturer.trimmed() + QLatin1Char(' ') + descriptor.Product.trimmed() +
           QStringLiteral(" [Handled by ") + device.DriverDescription + QLatin1Char(']');
}

qint32 UsbNodeIndexOfKey(const QString& key)
{
    if (!key.startsWith(QLatin1Char('N')))
        return USBNullIndex;
    bool ok = false;
    const qint32 index = key.mid(1).toInt(&ok);
    return ok ? index : USBNullIndex;
}

UsbReportTree BuildUsbReportTree(const USBNodeList& list, const QString& rootCaption, const QString& selectDeviceKey)
{
    UsbReportTree tree;
    const USBNodeLink* root = UsbNodeAt(list, 0);
    if (!root)
        return tree;
    tree.Entries.append({KeyOf(0), QString(), rootCaption, QStringLiteral("I") + QString::number(root->Kind)});
    qint32 index = NextInPreOrder(list, 0);
    // Every used node is reached at most once in a sound list; a damaged one stops at the node count.
    for (qint32 added = 1; index != USBNullIndex && added < list.NodeCount; ++added) {
        const USBNodeLink* node = UsbNodeAt(list, index);
        if (!node)
            break;
        if (node->Kind == USBNodeKind::Device) {
            const USBDeviceInfo* device = UsbDeviceOf(list, *node);
            if (device && device->DriverKeyName == selectDeviceKey)
                tree.SelectKey = KeyOf(index);
        }
        tree.Entries.append(
            {KeyOf(index), KeyOf(node->Parent), Caption(list, *node, rootCaption), ImageKey(list, *node)});
        index = NextInPreOrder(list, index);
    }
    return tree;
}

UsbEnumerationOutcome EnumerateUsbDevices(const UsbEnumeration& enumeration, USBNodeList& list)
{
    USBNodeList found;
    if (enumeration.GetNodeList(found)) {
        list = std::move(found);
        return UsbEnumerationOutcome::Show;
    }
    if (enumeration.ErrorCount() > 0)
        return UsbEnumerationOutcome::Failed;
    if (list.NodeCount == 1) {
        list.NodeCount = 0;
        return UsbEnumerationOutcome::NoDevices;
    }
    return UsbEnumerationOutcome::Show;
}
