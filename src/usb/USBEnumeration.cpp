#include "USBEnumeration.h"

#include "USBErrors.h"
#include "USBQueries.h"

#include <QStack>

namespace {

constexpr qsizetype kStackLimit = 255;

bool InUsedRange(const USBNodeList& list, qint32 index) { return index >= 0 && index < list.NodeCount; }

bool NullOrUsed(const USBNodeList& list, qint32 index) { return index == USBNullIndex || InUsedRange(list, index); }

bool ValidLink(const USBNodeList& list, const USBNodeLink& link)
{
    if (link.Kind < USBNodeKind::Root || link.Kind > USBNodeKind::Device)
        return false;
    if (link.Kind == USBNodeKind::Root ? link.Parent != USBNullIndex : !InUsedRange(list, link.Parent))
        return false;
    return NullOrUsed(list, link.FirstChild) && NullOrUsed(list, link.LastChild) &&
           NullOrUsed(list, link.PrevSibling) && NullOrUsed(list, link.NextSibling) &&
           (link.FirstChild == USBNullIndex) == (link.LastChild == USBNullIndex);
}

template <typename Record>
bool AddDetailNode(USBNodeList& list, QList<Record>& details, qint32& count, const Record& record, quint8 kind,
                   qint32 parent, qint32& newIndex, const QString& source)
{
    if (count < 0 || count > details.size()) {
        AddUSBInternalError(USBError::Internal, source, 1);
        return false;
    }
    if (count == details.size())
        details.resize(details.size() + USBDetailCapacityStep);
    details[count] = record;
    const qint32 dataIndex = count++;
    if (!AddNode(list, kind, parent, newIndex)) {
        AddUSBErrorTrace(source, 10);
        return false;
    }
    list.Nodes[newIndex].DataIndex = dataIndex;
    return true;
}

// Gives up with a trace record under the enumeration's name.
bool Trace(qint32 location)
{
    AddUSBErrorTrace(QStringLiteral("USBGetNodeList"), location);
    return false;
}

bool Push(QStack<qint32>& stack, qint32 index, qint32 location)
{
    if (stack.size() >= kStackLimit) {
        AddUSBInternalError(USBError::Internal, QStringLiteral("USBGetNodeList"), location);
        return false;
    }
    stack.push(index);
    return true;
}

bool ExpandHub(const USBSysfs& sysfs, USBNodeList& list, QStack<qint32>& stack, qint32 node, const QString& hubName,
               qint32 location)
{
    USBPortList ports;
    quint8 hubType = 0;
    if (!USBGetHubPortList(sysfs, hubName, ports, hubType))
        return Trace(location);
    // The remaining ports are still added when one fails.
    bool added = true;
    for (const USBPortInfo& port : ports.Ports) {
        qint32 index = 0;
        if (!AddPortNode(list, port, node, index))
            added = Trace(22);
        else if (!Push(stack, index, 23))
            added = false;
    }
    return added;
}

bool ExpandPort(const USBSysfs& sysfs, USBNodeList& list, QStack<qint32>& stack, qint32 node)
{
    const USBPortInfo port = list.Data.Ports[list.Nodes[node].DataIndex];
    USBPortDeviceInfo device;
    quint8 hubType = 0;
    qint32 status = -1;
    // A port whose device cannot be read stays a leaf; its records stay in the list.
    if (!USBGetHubPortDevice(sysfs, port.HubName, port.PortNumber, device, hubType, status)) {
        if (status != USBConnectionStatus::NoDeviceConnected)
            AddUSBErrorTrace(QStringLiteral("USBGetNodeList"), 30);
        return true;
    }
    qint32 index = 0;
    if (!device.DeviceIsHub)
        return AddDeviceNode(list, PortDeviceToDeviceInfo(device), node, index) || Trace(31);
    if (device.Device.NodeName.isEmpty()) {
        AddUSBInternalError(USBError::Internal, QStringLiteral("USBGetNodeList"), 32);
        return false;
    }
    if (!AddHubNode(list, PortDeviceToHubNodeInfo(device), node, index))
        return Trace(33);
    return Push(stack, index, 34);
}

} // namespace

bool AddNode(USBNodeList& list, quint8 kind, qint32& parent, qint32& newIndex)
{
    const QString source = QStringLiteral("AddNode");
    if (list.NodeCount < 0 || list.NodeCount > list.Nodes.size()) {
        AddUSBInternalError(USBError::Internal, source, 5);
        return false;
    }
    const bool empty = list.NodeCount == 0;
    qint32 used = USBNullIndex;
    if (kind == USBNodeKind::Root) {
        if (!empty) {
            AddUSBInternalError(USBError::IllegalFunctionCall, source, 1);
            return false;
        }
    } else if (kind >= USBNodeKind::HostController && kind <= USBNodeKind::Device) {
        if (empty) {
            AddUSBInternalError(USBError::IllegalFunctionCall, source, 2);
            return false;
        }
        if (parent != USBNullIndex && !InUsedRange(list, parent)) {
            AddUSBInternalError(USBError::IllegalFunctionCall, source, 3);
            return false;
        }
        used = parent == USBNullIndex ? 0 : parent;
    } else {
        AddUSBInternalError(USBError::IllegalFunctionCall, source, 4);
        return false;
    }

    qint32 previous = USBNullIndex;
    if (used != USBNullIndex) {
        if (!ValidLink(list, list.Nodes[used])) {
            AddUSBInternalError(USBError::Internal, source, 5);
            return false;
        }
        previous = list.Nodes[used].LastChild;
        if (previous != USBNullIndex) {
            if (!ValidLink(list, list.Nodes[previous])) {
                AddUSBInternalError(USBError::Internal, source, 5);
                return false;
            }
            if (list.Nodes[previous].NextSibling != USBNullIndex) {
                AddUSBInternalError(USBError::Internal, source, 10);
                return false;
            }
        }
    }

    const qint32 index = list.NodeCount;
    if (index == list.Nodes.size())
        list.Nodes.resize(list.Nodes.size() + USBNodeCapacityStep);
    USBNodeLink& link = list.Nodes[index];
    link = USBNodeLink{};
    link.Kind = kind;
    link.Parent = used;
    link.PrevSibling = previous;
    if (previous != USBNullIndex)
        list.Nodes[previous].NextSibling = index;
    if (used != USBNullIndex) {
        if (list.Nodes[used].FirstChild == USBNullIndex)
            list.Nodes[used].FirstChild = index;
        list.Nodes[used].LastChild = index;
    }
    ++list.NodeCount;
    parent = used;
    newIndex = index;
    return true;
}

bool AddRootNode(USBNodeList& list, qint32& newIndex)
{
    qint32 parent = USBNullIndex;
    if (AddNode(list, USBNodeKind::Root, parent, newIndex))
        return true;
    AddUSBErrorTrace(QStringLiteral("AddRootNode"), 10);
    return false;
}

bool AddMIParentNode(USBNodeList& list, qint32 parent, qint32& newIndex)
{
    if (AddNode(list, USBNodeKind::MIParent, parent, newIndex))
        return true;
    AddUSBErrorTrace(QStringLiteral("AddMIParentNode"), 10);
    return false;
}

bool AddHostControllerNode(USBNodeList& list, const USBHostControllerInfo& info, qint32 parent, qint32& newIndex)
{
    return AddDetailNode(list, list.Data.HostControllers, list.Data.HostControllerCount, info,
                         USBNodeKind::HostController, parent, newIndex, QStringLiteral("AddHostControllerNode"));
}

bool AddRootHubNode(USBNodeList& list, const USBHubInfo& info, qint32 parent, qint32& newIndex)
{
    return AddDetailNode(list, list.Data.RootHubs, list.Data.RootHubCount, info, USBNodeKind::RootHub, parent, newIndex,
                         QStringLiteral("AddRootHubNode"));
}

bool AddHubNode(USBNodeList& list, const USBHubNodeInfo& info, qint32 parent, qint32& newIndex)
{
    return AddDetailNode(list, list.Data.Hubs, list.Data.HubCount, info, USBNodeKind::Hub, parent, newIndex,
                         QStringLiteral("AddHubNode"));
}

bool AddPortNode(USBNodeList& list, const USBPortInfo& info, qint32 parent, qint32& newIndex)
{
    return AddDetailNode(list, list.Data.Ports, list.Data.PortCount, info, USBNodeKind::Port, parent, newIndex,
                         QStringLiteral("AddPortNode"));
}

bool AddDeviceNode(USBNodeList& list, const USBDeviceInfo& info, qint32 parent, qint32& newIndex)
{
    return AddDetailNode(list, list.Data.Devices, list.Data.DeviceCount, info, USBNodeKind::Device, parent, newIndex,
                         QStringLiteral("AddDeviceNode"));
}

bool USBGetNodeList(USBNodeList& list, const USBSysfs& sysfs)
{
    ClearUSBErrors();
    USBNodeList result;
    QStack<qint32> stack;
    qint32 root = 0;
    if (!AddRootNode(result, root))
        return Trace(10);
    USBHostControllerList controllers;
    if (!sysfs.USBGetHostControllerList(controllers))
        return Trace(11);

    for (const USBHostControllerInfo& controller : controllers.Controllers) {
        qint32 controllerNode = 0;
        if (!AddHostControllerNode(result, controller, root, controllerNode))
            return Trace(12);
        if (controller.RootHubName.isEmpty())
            continue;
        USBHubInfo hub;
        quint8 hubType = 0;
        if (!USBGetHub(sysfs, controller.RootHubName, hub, hubType))
            return Trace(13);
        qint32 hubNode = 0;
        if (!AddRootHubNode(result, hub, controllerNode, hubNode))
            return Trace(14);
        if (!Push(stack, hubNode, 15))
            return false;
    }

    while (!stack.isEmpty()) {
        const qint32 node = stack.pop();
        const quint8 kind = result.Nodes[node].Kind;
        const qint32 data = result.Nodes[node].DataIndex;
        bool expanded = true;
        if (kind == USBNodeKind::RootHub)
            expanded = ExpandHub(sysfs, result, stack, node, QString(result.Data.RootHubs[data].HubName), 20);
        else if (kind == USBNodeKind::Hub)
            expanded = ExpandHub(sysfs, result, stack, node, QString(result.Data.Hubs[data].Hub.HubName), 21);
        else if (kind == USBNodeKind::Port)
            expanded = ExpandPort(sysfs, result, stack, node);
        if (!expanded)
            return false;
    }
    list = result;
    return true;
}
