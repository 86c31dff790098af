#pragma once
// A USB picture built by hand: a host controller whose root hub has two ports,
// a hub with four ports on port 1, and on that hub a printer, a keyboard and
// two empty ports; plus name tables with a few rows.

#include "usb/USBNodeList.h"
#include "usb/UsbDeviceDetail.h"

namespace usbtest {

// Appends nodes as the last child of their parent, keeping the links both ways.
class NodeListBuilder {
public:
    NodeListBuilder();

    qint32 AddController(const USBHostControllerInfo& record, qint32 parent);
    qint32 AddRootHub(const USBHubInfo& record, qint32 parent);
    qint32 AddHub(const USBHubNodeInfo& record, qint32 parent);
    qint32 AddPort(const USBPortInfo& record, qint32 parent);
    qint32 AddDevice(const USBDeviceInfo& record, qint32 parent);
    qint32 AddMIParent(qint32 parent);

    USBNodeList list;

private:
    qint32 AddNode(quint8 kind, qint32 dataIndex, qint32 parent);
    template <typename T> static qint32 Append(QList<T>& records, qint32& count, const T& record);
};

// Node indices of the sample list.
struct SampleNodes {
    qint32 controller, rootHub, rootPort1, rootPort2, hub, hubPorts[4], printer, keyboard;
};

USBDeviceInfo SamplePrinter();
USBDeviceInfo SampleKeyboard();
USBHubNodeInfo SampleHub();
// The printer's driver key.
inline const QString kPrinterKey = QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1.1");

USBNodeList SampleList(SampleNodes* nodes = nullptr);

UsbNameTables SampleNames();

} // namespace usbtest
