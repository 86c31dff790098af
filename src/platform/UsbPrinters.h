#pragma once
// The USB printers the kernel's usblp driver has bound: found in sysfs, opened
// through their /dev/usb/lpN nodes, asked through the driver's requests.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

struct UsbPrinterRecord {
    QString devicePath; // "/dev/usb/lp0": the node that opens the printer
    QString vendorId;   // "04B8", upper case; empty when sysfs does not say
    QString productId;
    QString serialNumber;
    QString parentKey;   // the USB device's sysfs path, which stays the same while it is plugged in
    QByteArray deviceId; // the IEEE 1284 device ID the driver read at binding; may be empty
};

// Where the lister looks; tests point both at a fixture tree.
struct UsbPrinterRoots {
    QString sys = QStringLiteral("/sys");
    QString dev = QStringLiteral("/dev");
};

// The printers present, in node order (lp0, lp1, lp10).
QList<UsbPrinterRecord> ListUsbPrinters(const UsbPrinterRoots& roots = {});

// The requests the usblp driver answers on an open node.
class UsbPrinterControl {
public:
    virtual ~UsbPrinterControl() = default;
    // The IEEE 1284 device ID without its length prefix; nothing when the
    // request fails or the reply's length does not fit the reply.
    virtual std::optional<QByteArray> DeviceId(int fd) = 0;
    // The emulated parallel status byte.
    virtual std::optional<uint8_t> LptStatus(int fd) = 0;
    virtual bool SoftReset(int fd) = 0;
};

// The requests as the driver takes them.
class UsbPrinterIoctl final : public UsbPrinterControl {
public:
    std::optional<QByteArray> DeviceId(int fd) override;
    std::optional<uint8_t> LptStatus(int fd) override;
    bool SoftReset(int fd) override;
};

// Takes the ID out of a reply that starts with its big-endian length (the two
// length bytes included); nothing when that length is below 2 or beyond the reply.
std::optional<QByteArray> DeviceIdFromReply(const QByteArray& reply);

} // namespace platform
