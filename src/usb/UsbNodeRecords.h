#pragma once
// Looks up the detail record of a node of a USB node list, checking the
// node's index and its DataIndex against the used entries, so that a list read
// from a file can never lead a lookup out of its arrays.

#include "usb/USBNodeList.h"

// The used entry at index of a list whose first count entries are in use; null when there is none.
template <typename T> const T* UsbUsedEntry(const QList<T>& entries, qint32 count, qint32 index)
{
    if (index < 0 || index >= count || index >= entries.size())
        return nullptr;
    return &entries[index];
}

inline const USBNodeLink* UsbNodeAt(const USBNodeList& list, qint32 index)
{
    return UsbUsedEntry(list.Nodes, list.NodeCount, index);
}

inline const USBHostControllerInfo* UsbHostControllerOf(const USBNodeList& list, const USBNodeLink& node)
{
    return UsbUsedEntry(list.Data.HostControllers, list.Data.HostControllerCount, node.DataIndex);
}

inline const USBHubInfo* UsbRootHubOf(const USBNodeList& list, const USBNodeLink& node)
{
    return UsbUsedEntry(list.Data.RootHubs, list.Data.RootHubCount, node.DataIndex);
}

inline const USBHubNodeInfo* UsbHubOf(const USBNodeList& list, const USBNodeLink& node)
{
    return UsbUsedEntry(list.Data.Hubs, list.Data.HubCount, node.DataIndex);
}

inline const USBPortInfo* UsbPortOf(const USBNodeList& list, const USBNodeLink& node)
{
    return UsbUsedEntry(list.Data.Ports, list.Data.PortCount, node.DataIndex);
}

inline const USBDeviceInfo* UsbDeviceOf(const USBNodeList& list, const USBNodeLink& node)
{
    return UsbUsedEntry(list.Data.Devices, list.Data.DeviceCount, node.DataIndex);
}
