#include "PortDevices.h"

#include <QFile>

#include <libudev.h>
#include <memory>
#include <sys/stat.h>

namespace platform {

QString DeviceModelName(const QString& devicePath)
{
    struct stat node {};
    if (::stat(QFile::encodeName(devicePath).constData(), &node) != 0 || !S_ISCHR(node.st_mode))
        return {};
    const std::unique_ptr<udev, decltype(&udev_unref)> context(udev_new(), udev_unref);
    if (!context)
        return {};
    const std::unique_ptr<udev_device, decltype(&udev_device_unref)> device(
        udev_device_new_from_devnum(context.get(), 'c', node.st_rdev), udev_device_unref);
    if (!device)
        return {};
    // The hardware database's name reads best; the device's own names use
    // underscores for blanks.
    if (const char* known = udev_device_get_property_value(device.get(), "ID_MODEL_FROM_DATABASE"))
        return QString::fromUtf8(known).trimmed();
    if (const char* own = udev_device_get_property_value(device.get(), "ID_MODEL"))
        return QString::fromUtf8(own).replace(u'_', u' ').trimmed();
    return {};
}

} // namespace platform
