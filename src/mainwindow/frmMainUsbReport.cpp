// The main window's share of the USB device report: the Tools menu's item that
// opens the report window with the transmit port's USB printer selected.

#include "frmMain.h"

#include "comm/clsCommuncation.h"
#include "usb/USBEnumeration.h"
#include "usb/USBErrors.h"
#include "usb/USBNames.h"
#include "usb/frmUSBReport.h"

#include <QAction>
#include <QMenu>

void frmMain::SetUsbReportSources(UsbEnumeration enumeration, UsbNameTables names)
{
    m_usbEnumeration = std::move(enumeration);
    m_usbNames = std::move(names);
}

void frmMain::BuildUsbReportCommand()
{
    // The computer's own USB picture, unless a test puts another in its place.
    m_usbEnumeration = {[](USBNodeList& list) { return USBGetNodeList(list); },
                        [] { return USBGetErrorList().ErrorCount; }};
    m_usbNames = {GetUSBClassName, GetUSBSubClassName, GetUSBVendorName};
    QAction* item = TopMenu(QStringLiteral("&Tools"))->addAction(QStringLiteral("&USB Device Report..."));
    item->setObjectName(QStringLiteral("mnuToolsUSBReport"));
    connect(item, &QAction::triggered, this, [this] {
        frmUSBReport window(m_usbEnumeration, m_usbNames, this);
        window.strSelectDeviceKey = clsIO->TrueUSBParentName(true);
        window.exec();
    });
}
