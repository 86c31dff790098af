// USB printers that arrive and go while the program runs reach the connection,
// which may take an arriving printer as its port (auto-connect).

#include "frmMain.h"

#include "comm/clsCommuncation.h"
#include "platform/UsbPrinterWatch.h"

void frmMain::WatchUsbPrinters(const platform::UsbPrinterRoots& roots)
{
    delete m_usbWatch;
    m_usbWatch = new platform::UsbPrinterWatch(roots, this);
    connect(m_usbWatch, &platform::UsbPrinterWatch::PrinterArrived, this, [this](const QString& devicePath) {
        clsIO->NotifyDeviceGained(devicePath);
        RefreshComStatus();
    });
    connect(m_usbWatch, &platform::UsbPrinterWatch::PrinterRemoved, this,
            [this](const QString& devicePath) { clsIO->NotifyDeviceLost(devicePath); });
    // Without the system's device events the popup still lists what is present each time it opens.
    m_usbWatch->Start();
}
