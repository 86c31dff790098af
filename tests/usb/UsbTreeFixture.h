#pragma once
// A USB device tree laid out as the kernel lays it out in sysfs: devices nested
// below their host controller, linked by name from bus/usb/devices, each with
// its descriptors and attributes, hubs with their port folders.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace usbtest {

class UsbTreeFixture {
public:
    QString Root() const { return m_dir.path(); }

    // A host controller on the PCI bus, bound to driver.
    QString AddController(const QString& name, const QString& driver)
    {
        const QString folder = Root() + "/devices/pci0000:00/" + name;
        QDir().mkpath(folder);
        QDir().mkpath(Root() + "/bus/pci/drivers/" + driver);
        QFile::link(Root() + "/bus/pci", folder + "/subsystem");
        QFile::link(Root() + "/bus/pci/drivers/" + driver, folder + "/driver");
        return folder;
    }

    // A device below parent, named as the kernel names it ("usb1", "1-1", "1-1.2").
    // A hub (device class 09) gets ports port folders below its interface.
    QString AddDevice(const QString& parent, const QString& name, const QByteArray& descriptors,
                      const QMap<QString, QByteArray>& attributes, const QString& driver = QString(), int ports = 0)
    {
        const QString folder = parent + "/" + name;
        QDir().mkpath(folder);
        Write(folder + "/descriptors", descriptors);
        Write(folder + "/bDeviceClass", QByteArray::number(quint8(descriptors[4]), 16).rightJustified(2, '0') + "\n");
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            Write(folder + "/" + it.key(), it.value() + "\n");
        const QString kernelName = name.startsWith("usb") ? name.mid(3) + "-0" : name;
        const QString interface = folder + "/" + kernelName + ":1.0";
        QDir().mkpath(interface);
        if (!driver.isEmpty()) {
            QDir().mkpath(Root() + "/bus/usb/drivers/" + driver);
            QFile::link(Root() + "/bus/usb/drivers/" + driver, interface + "/driver");
        }
        if (ports > 0) {
            Write(folder + "/maxchild", QByteArray::number(ports) + "\n");
            for (int port = 1; port <= ports; ++port)
                QDir().mkpath(interface + "/" + name + "-port" + QString::number(port));
        }
        Link(name, folder);
        return folder;
    }

    void Link(const QString& name, const QString& folder)
    {
        QDir().mkpath(Root() + "/bus/usb/devices");
        QFile::remove(Root() + "/bus/usb/devices/" + name);
        ASSERT_TRUE(QFile::link(folder, Root() + "/bus/usb/devices/" + name));
    }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    // An attribute that cannot be read: a folder where the file should be.
    static void MakeUnreadable(const QString& path)
    {
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkpath(path));
    }

private:
    QTemporaryDir m_dir;
};

// Recorded descriptors of real kinds of device.
inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

inline QByteArray RootHubDescriptors()
{
    return Bytes({0x12, 0x01, 0x00, 0x02, 0x09, 0x00, 0x01, 0x40, 0x6b, 0x1d, 0x02, 0x00, 0x01, 0x06, 0x03,
                  0x02, 0x01, 0x01, 0x09, 0x02, 0x19, 0x00, 0x01, 0x01, 0x00, 0xe0, 0x00, 0x09, 0x04, 0x00,
                  0x00, 0x01, 0x09, 0x00, 0x00, 0x00, 0x07, 0x05, 0x81, 0x03, 0x04, 0x00, 0x0c});
}

inline QByteArray HubDescriptors()
{
    return Bytes({0x12, 0x01, 0x00, 0x02, 0x09, 0x00, 0x01, 0x40, 0x24, 0x04, 0x14, 0x25, 0x00, 0x0b, 0x00,
                  0x00, 0x00, 0x01, 0x09, 0x02, 0x19, 0x00, 0x01, 0x01, 0x00, 0xa0, 0x01, 0x09, 0x04, 0x00,
                  0x00, 0x01, 0x09, 0x00, 0x00, 0x00, 0x07, 0x05, 0x81, 0x03, 0x01, 0x00, 0x0c});
}

// A printer interface (class 07/01/02) with a bulk pipe each way.
inline QByteArray PrinterConfiguration()
{
    return Bytes({0x09, 0x02, 0x20, 0x00, 0x01, 0x01, 0x04, 0xc0, 0x01, 0x09, 0x04, 0x00, 0x00, 0x02, 0x07, 0x01,
                  0x02, 0x05, 0x07, 0x05, 0x01, 0x02, 0x40, 0x00, 0x00, 0x07, 0x05, 0x82, 0x02, 0x40, 0x00, 0x00});
}

inline QByteArray PrinterDescriptors()
{
    return Bytes({0x12, 0x01, 0x10, 0x01, 0x00, 0x00, 0x00, 0x40, 0xb8, 0x04, 0x15, 0x0e, 0x00, 0x01, 0x01, 0x02, 0x03,
                  0x01}) +
           PrinterConfiguration();
}

// A boot keyboard: its HID class descriptor sits between interface and endpoint.
inline QByteArray KeyboardConfiguration()
{
    return Bytes({0x09, 0x02, 0x22, 0x00, 0x01, 0x01, 0x00, 0xa0, 0x32, 0x09, 0x04, 0x00,
                  0x00, 0x01, 0x03, 0x01, 0x01, 0x00, 0x09, 0x21, 0x11, 0x01, 0x00, 0x01,
                  0x22, 0x41, 0x00, 0x07, 0x05, 0x81, 0x03, 0x08, 0x00, 0x0a});
}

inline QByteArray KeyboardDescriptors()
{
    return Bytes({0x12, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x08, 0x6d, 0x04, 0x1c, 0xc3, 0x00, 0x49, 0x01, 0x02, 0x00,
                  0x01}) +
           KeyboardConfiguration();
}

// A controller with a two-port root hub; port 1 holds a four-port hub with a
// printer on port 1 and a keyboard on port 3; root port 2 and hub ports 2 and 4 are empty.
struct StandardTree {
    UsbTreeFixture tree;
    QString controller, rootHub, hub, printer, keyboard;

    StandardTree()
    {
        controller = tree.AddController("0000:00:14.0", "xhci_hcd");
        rootHub = tree.AddDevice(controller, "usb1", RootHubDescriptors(),
                                 {{"product", "xHCI Host Controller"},
                                  {"devnum", "1"},
                                  {"speed", "480"},
                                  {"bConfigurationValue", "1"},
                                  {"bmAttributes", "e0"}},
                                 "hub", 2);
        hub = tree.AddDevice(rootHub, "1-1", HubDescriptors(),
                             {{"product", "USB2.0 Hub"},
                              {"devnum", "2"},
                              {"speed", "480"},
                              {"bConfigurationValue", "1"},
                              {"bmAttributes", "a0"}},
                             "hub", 4);
        UsbTreeFixture::Write(rootHub + "/1-0:1.0/usb1-port1/connect_type", "hardwired\n");
        printer = tree.AddDevice(hub, "1-1.1", PrinterDescriptors(),
                                 {{"manufacturer", "Acme"},
                                  {"product", "K1 Kiosk"},
                                  {"serial", "X42"},
                                  {"configuration", "Default"},
                                  {"devnum", "5"},
                                  {"speed", "12"},
                                  {"bConfigurationValue", "1"}},
                                 "usblp");
        UsbTreeFixture::Write(printer + "/1-1.1:1.0/interface", "Printer Port\n");
        keyboard = tree.AddDevice(hub, "1-1.3", KeyboardDescriptors(),
                                  {{"manufacturer", "Keys Inc."},
                                   {"product", "Keyboard"},
                                   {"devnum", "7"},
                                   {"speed", "1.5"},
                                   {"bConfigurationValue", "1"}},
                                  "usbhid");
    }
};

} // namespace usbtest
