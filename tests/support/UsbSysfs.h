#pragma once
// A sysfs tree laid out as the kernel lays it out for usblp printers, with a
// /dev beside it whose printer nodes the test points where it likes.

#include "platform/UsbPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace porttest {

class UsbSysfs {
public:
    UsbSysfs()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("sys/class/usbmisc"));
        QDir(m_dir.path()).mkpath(QStringLiteral("dev/usb"));
    }

    platform::UsbPrinterRoots Roots() const { return {m_dir.path() + "/sys", m_dir.path() + "/dev"}; }
    QString Path() const { return m_dir.path(); }
    QString NodePath(const QString& lpName) const { return m_dir.path() + "/dev/usb/" + lpName; }

    // A printer on USB device busPath as node lpName; its node leads to target when one is given.
    void AddPrinter(const QString& lpName, const QString& busPath, const QByteArray& vendor, const QByteArray& product,
                    const QByteArray& deviceId, const QByteArray& serial = {}, const QString& target = {})
    {
        const QString device = m_dir.path() + "/sys/devices/pci0000:00/usb1/" + busPath;
        const QString interface = device + "/" + busPath + ":1.0";
        QDir().mkpath(interface);
        Write(device + "/idVendor", vendor + "\n");
        Write(device + "/idProduct", product + "\n");
        if (!serial.isEmpty())
            Write(device + "/serial", serial + "\n");
        Write(interface + "/ieee1284_id", deviceId + "\n");
        const QString node = m_dir.path() + "/sys/class/usbmisc/" + lpName;
        QDir().mkpath(node);
        QFile::link(interface, node + "/device");
        if (!target.isEmpty())
            QFile::link(target, NodePath(lpName));
    }

    // The printer is listed still, but its node leads nowhere: the device it
    // led to may be given to another process as soon as it is let go.
    void CutNode(const QString& lpName)
    {
        QFile::remove(NodePath(lpName));
        QFile::link(m_dir.path() + "/gone/" + lpName, NodePath(lpName));
    }

    void RemovePrinter(const QString& lpName)
    {
        QDir(m_dir.path() + "/sys/class/usbmisc/" + lpName).removeRecursively();
        QFile::remove(NodePath(lpName));
    }

private:
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};

} // namespace porttest
