// Feeds USB report files to their reader. The first input byte chooses: odd
// means the rest is the file without its checksum, which gets one that
// matches; even means the rest is the whole file. A loaded list must show
// every node once, give every node its detail lines, and write back to itself.
#include "FuzzSupport.h"
#include "documents/ByteFields.h"
#include "usb/UsbDetailText.h"
#include "usb/UsbDeviceDetail.h"
#include "usb/UsbReportFile.h"
#include "usb/UsbReportTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    QByteArray bytes = fuzz::Bytes(data + 1, size - 1);
    if (data[0] & 1)
        ByteFields::AppendInt32(bytes, int32_t(ByteFields::Crc32(bytes)));
    const UsbReportContents report = ReadUsbReport(bytes);
    if (report.Status != UsbReportStatus::Loaded)
        return 0;
    const USBNodeList& list = report.List;
    fuzz::Require(BuildUsbReportTree(list, report.ComputerText, QString()).Entries.size() == list.NodeCount);
    const UsbNameTables names;
    for (qint32 node = 0; node < list.NodeCount; ++node)
        fuzz::Require(!UsbNodeDetails(list, node, names).Lines().isEmpty());
    const UsbReportContents again = ReadUsbReport(WriteUsbReport(list, report.ComputerText));
    fuzz::Require(again.Status == UsbReportStatus::Loaded && again.List == list &&
                  again.ComputerText == report.ComputerText);
    return 0;
}
