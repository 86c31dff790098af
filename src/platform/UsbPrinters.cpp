#include "UsbPrinters.h"

#include "SysfsAttribute.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <sys/ioctl.h>

namespace platform {
namespace {

// The usblp driver's requests; its header is not among the kernel's exported ones.
constexpr int kDeviceIdBytes = 1024;
constexpr unsigned long kGetDeviceId = _IOC(_IOC_READ, 'P', 1, kDeviceIdBytes);
constexpr unsigned long kGetStatus = 0x060b;
constexpr unsigned long kSoftReset = _IOC(_IOC_NONE, 'P', 7, 0);

// Attributes are a line at most; nothing larger is read from them.
constexpr qint64 kAttributeLimit = 4096;

QByteArray ReadAttribute(const QString& path)
{
    QByteArray data;
    return ReadSysfsAttribute(path, kAttributeLimit, data) == 0 ? data.trimmed() : QByteArray();
}

QString HexId(const QString& path)
{
    const QString id = QString::fromLatin1(ReadAttribute(path)).toUpper();
    static const QRegularExpression hex(QStringLiteral("^[0-9A-F]{4}$"));
    return hex.match(id).hasMatch() ? id : QString();
}

int NodeNumber(const QString& name) { return name.mid(2).toInt(); }

} // namespace

QList<UsbPrinterRecord> ListUsbPrinters(const UsbPrinterRoots& roots)
{
    static const QRegularExpression lpName(QStringLiteral("^lp[0-9]{1,6}$"));
    QStringList names = QDir(roots.sys + QStringLiteral("/class/usbmisc")).entryList(QDir::Dirs | QDir::System);
    names.erase(
        std::remove_if(names.begin(), names.end(), [](const QString& name) { return !lpName.match(name).hasMatch(); }),
        names.end());
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return NodeNumber(a) < NodeNumber(b); });

    QList<UsbPrinterRecord> printers;
    for (const QString& name : names) {
        const QString interfacePath =
            QFileInfo(roots.sys + QStringLiteral("/class/usbmisc/") + name + QStringLiteral("/device"))
                .canonicalFilePath();
        if (interfacePath.isEmpty())
            continue;
        const QString usbDevice = QFileInfo(interfacePath).path();
        UsbPrinterRecord record;
        record.devicePath = roots.dev + QStringLiteral("/usb/") + name;
        record.vendorId = HexId(usbDevice + QStringLiteral("/idVendor"));
        record.productId = HexId(usbDevice + QStringLiteral("/idProduct"));
        record.serialNumber = QString::fromLatin1(ReadAttribute(usbDevice + QStringLiteral("/serial")));
        record.parentKey = usbDevice;
        record.deviceId = ReadAttribute(interfacePath + QStringLiteral("/ieee1284_id"));
        printers.append(record);
    }
    return printers;
}

std::optional<QByteArray> DeviceIdFromReply(const QByteArray& reply)
{
    if (reply.size() < 2)
        return std::nullopt;
    const int length = (uint8_t(reply[0]) << 8) | uint8_t(reply[1]);
    if (length < 2 || length > reply.size())
        return std::nullopt;
    return reply.mid(2, length - 2);
}

std::optional<QByteArray> UsbPrinterIoctl::DeviceId(int fd)
{
    QByteArray reply(kDeviceIdBytes, '\0');
    if (::ioctl(fd, kGetDeviceId, reply.data()) != 0)
        return std::nullopt;
    return DeviceIdFromReply(reply);
}

std::optional<uint8_t> UsbPrinterIoctl::LptStatus(int fd)
{
    int status = 0;
    if (::ioctl(fd, kGetStatus, &status) != 0)
        return std::nullopt;
    return uint8_t(status);
}

bool UsbPrinterIoctl::SoftReset(int fd) { return ::ioctl(fd, kSoftReset) == 0; }

} // namespace platform
