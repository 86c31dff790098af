#pragma once
// Builds the USB node list: the tree operations that append a node with its
// detail record, and the enumeration of the computer's USB tree.

#include "USBNodeList.h"
#include "USBSysfs.h"

// Appends a node as the last child of parent and returns its index. A null
// parent means the root; parent returns the one used. A failure leaves the
// list unchanged.
[[nodiscard]] bool AddNode(USBNodeList& list, quint8 kind, qint32& parent, qint32& newIndex);
[[nodiscard]] bool AddRootNode(USBNodeList& list, qint32& newIndex);
[[nodiscard]] bool AddMIParentNode(USBNodeList& list, qint32 parent, qint32& newIndex);
// Each appends a copy of the record to its detail list and a node that refers to it.
[[nodiscard]] bool AddHostControllerNode(USBNodeList& list, const USBHostControllerInfo& info, qint32 parent,
                                         qint32& newIndex);
[[nodiscard]] bool AddRootHubNode(USBNodeList& list, const USBHubInfo& info, qint32 parent, qint32& newIndex);
[[nodiscard]] bool AddHubNode(USBNodeList& list, const USBHubNodeInfo& info, qint32 parent, qint32& newIndex);
[[nodiscard]] bool AddPortNode(USBNodeList& list, const USBPortInfo& info, qint32 parent, qint32& newIndex);
[[nodiscard]] bool AddDeviceNode(USBNodeList& list, const USBDeviceInfo& info, qint32 parent, qint32& newIndex);

// Enumerates the USB tree into a new list. On failure the list is left as it
// was and the USB error list says why; a port whose device cannot be read stays
// a leaf, with its records in the error list.
[[nodiscard]] bool USBGetNodeList(USBNodeList& list, const USBSysfs& sysfs = USBSysfs());
