#pragma once
// Tells when USB printers arrive and go. The system's device events (udev)
// wake the watch; what changed is read from sysfs, so the events and the
// printer list never disagree.

#include "UsbPrinters.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace platform {

class UsbPrinterWatch final : public QObject {
    Q_OBJECT
public:
    // Takes the printers present now as known, without events.
    explicit UsbPrinterWatch(UsbPrinterRoots roots = {}, QObject* parent = nullptr);
    ~UsbPrinterWatch() override;

    // Listens to the system's device events; false when they cannot be had
    // (Rescan() then still reports what changed).
    bool Start();
    // Compares the printers present with those seen last and reports the difference.
    void Rescan();

signals:
    void PrinterArrived(const QString& devicePath);
    void PrinterRemoved(const QString& devicePath);

private:
    void OnDeviceEvents();
    QSet<QString> PresentPrinters() const;

    UsbPrinterRoots m_roots;
    QSet<QString> m_known;
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace platform
