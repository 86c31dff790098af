// The main window's share of the USB device report: the Tools menu's item that
// opens the report window with the transmit port's USB printer selected.

#include "frmMain.h"

#include "comm/clsCommuncation.h"
#include "usb/frmUSBReport.h"

#include <QAction>
#include <QMenu>

void frmMain::SetUsbReportSources(UsbEnumeration enumeration, UsbNameTables names)
{
    m_usbEnumeration = std::move(enumeration);
    m_usbNames = std::move(names);
    if (m_usbReportAction)
        m_usbReportAction->setEnabled(bool(m_usbEnumeration.GetNodeList));
}

void frmMain::BuildUsbReportCommand()
{
    m_usbReportAction = TopMenu(QStringLiteral("&Tools"))->addAction(QStringLiteral("&USB Device Report..."));
    m_usbReportAction->setObjectName(QStringLiteral("mnuToolsUSBReport"));
    // Without an enumeration there is nothing to report.
    m_usbReportAction->setEnabled(bool(m_usbEnumeration.GetNodeList));
    connect(m_usbReportAction, &QAction::triggered, this, [this] {
        frmUSBReport window(m_usbEnumeration, m_usbNames, this);
        window.strSelectDeviceKey = clsIO->TrueUSBParentName(true);
        window.exec();
    });
}
