#pragma once
// What the USB report tree shows of a node list: one entry per node in the
// order the tree adds them, with key, parent key, caption and picture, and the
// device node that is to be selected.

#include "usb/USBNodeList.h"

#include <QList>
#include <QString>

#include <functional>

struct UsbTreeEntry {
    // "N" and the node index.
    QString Key;
    // Empty for the root.
    QString ParentKey;
    QString Caption;
    // "I" and the kind, or "cI4" for a port with a connection.
    QString ImageKey;
};

struct UsbReportTree {
    // Parents come before their children; children in their list order.
    QList<UsbTreeEntry> Entries;
    // The last device in tree order whose driver key equals the key asked for; empty when none does.
    QString SelectKey;
};

// The tree of the list, with the root captioned rootCaption; empty for a list without nodes.
UsbReportTree BuildUsbReportTree(const USBNodeList& list, const QString& rootCaption, const QString& selectDeviceKey);

// The caption of a device node.
QString UsbDeviceCaption(const USBDeviceInfo& device);

// The node index a tree key names; USBNullIndex for a key that names none.
qint32 UsbNodeIndexOfKey(const QString& key);

// What a build of the local computer's tree is to do after enumerating.
enum class UsbEnumerationOutcome {
    // Show the list.
    Show,
    // The enumeration failed with recorded errors: report it and keep the old tree.
    Failed,
    // The computer has no USB devices: say so; the list then has no nodes.
    NoDevices
};

// The enumeration of the computer and the number of errors it recorded.
struct UsbEnumeration {
    std::function<bool(USBNodeList& list)> GetNodeList;
    std::function<qint32()> ErrorCount;
};

// Enumerates into list; a failed enumeration leaves it as it was.
UsbEnumerationOutcome EnumerateUsbDevices(const UsbEnumeration& enumeration, USBNodeList& list);
