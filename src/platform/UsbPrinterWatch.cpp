#include "UsbPrinterWatch.h"

#include <QSocketNotifier>

#include <libudev.h>

namespace platform {

UsbPrinterWatch::UsbPrinterWatch(UsbPrinterRoots roots, QObject* parent)
    : QObject(parent),
      m_roots(std::move(roots)),
      m_known(PresentPrinters())
{
}

UsbPrinterWatch::~UsbPrinterWatch()
{
    m_notifier.reset();
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

bool UsbPrinterWatch::Start()
{
    if (m_notifier)
        return true;
    m_udev = udev_new();
    if (!m_udev)
        return false;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    // usblp's nodes are of the usbmisc class.
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usbmisc", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0)
        return false;
    const int fd = udev_monitor_get_fd(m_monitor);
    if (fd < 0)
        return false;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &UsbPrinterWatch::OnDeviceEvents);
    return true;
}

void UsbPrinterWatch::OnDeviceEvents()
{
    // The monitor's socket does not block: every waiting event is taken now.
    while (udev_device* device = udev_monitor_receive_device(m_monitor))
        udev_device_unref(device);
    Rescan();
}

QSet<QString> UsbPrinterWatch::PresentPrinters() const
{
    QSet<QString> present;
    for (const UsbPrinterRecord& printer : ListUsbPrinters(m_roots))
        present.insert(printer.devicePath);
    return present;
}

void UsbPrinterWatch::Rescan()
{
    const QSet<QString> present = PresentPrinters();
    const QSet<QString> gone = m_known - present;
    const QSet<QString> arrived = present - m_known;
    m_known = present;
    for (const QString& devicePath : gone)
        emit PrinterRemoved(devicePath);
    for (const QString& devicePath : arrived)
        emit PrinterArrived(devicePath);
}

} // namespace platform
