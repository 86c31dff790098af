#include "platform/PortDevices.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace platform {

bool operator==(const PortDevice& a, const PortDevice& b)
{
    return a.portName == b.portName && a.devicePath == b.devicePath;
}

void PrintTo(const PortDevice& device, std::ostream* out)
{
    *out << device.portName.toStdString() << "=" << device.devicePath.toStdString();
}

} // namespace platform

namespace {

using platform::PortDevice;

QList<PortDevice> Devices(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    QList<PortDevice> devices;
    for (const auto& [port, path] : pairs)
        devices.append({QString::fromLatin1(port), QString::fromLatin1(path)});
    return devices;
}

TEST(PortDevicesTest, SerialDevicesAreNumberedByFamilyThenNumber)
{
    const struct {
        QStringList names;
        QList<PortDevice> numbered;
    } cases[] = {
        {{"ttyUSB1", "ttyS0", "ttyACM0", "ttyUSB0", "ttyAMA0", "/dev/ttyS1", "ttyS10", "ttyS2"},
         Devices({{"COM1:", "/dev/ttyS0"},
                  {"COM2:", "/dev/ttyS1"},
                  {"COM3:", "/dev/ttyS2"},
                  {"COM4:", "/dev/ttyS10"},
                  {"COM5:", "/dev/ttyUSB0"},
                  {"COM6:", "/dev/ttyUSB1"},
                  {"COM7:", "/dev/ttyACM0"},
                  {"COM8:", "/dev/ttyAMA0"}})},
        {{"ttyXRUSB0", "ttyAMA1", "ttyAMA0", "ttyACM3"},
         Devices({{"COM1:", "/dev/ttyACM3"},
                  {"COM2:", "/dev/ttyAMA0"},
                  {"COM3:", "/dev/ttyAMA1"},
                  {"COM4:", "/dev/ttyXRUSB0"}})},
        {{"ttyS0", "/dev/ttyS0", "usb/ttyX0", "/dev/usb/ttyX0", ""}, Devices({{"COM1:", "/dev/ttyS0"}})},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::NumberSerialDevices(c.names), c.numbered) << c.names.join(u' ').toStdString();
}

TEST(PortDevicesTest, ParallelDevicesTakeTheirNumberFromTheNode)
{
    const struct {
        QStringList names;
        QList<PortDevice> numbered;
    } cases[] = {
        {{"parport0", "parport1", "lp0"}, Devices({{"LPT1:", "/dev/lp0"}, {"LPT2:", "/dev/parport1"}})},
        {{"lp0", "parport0"}, Devices({{"LPT1:", "/dev/lp0"}})},
        {{"/dev/lp2", "parport10"}, Devices({{"LPT3:", "/dev/lp2"}, {"LPT11:", "/dev/parport10"}})},
        {{"/dev/usb/lp0", "usb/lp0", "lpx", "lp", "parport", "ttyS0", "lp0a"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::NumberParallelDevices(c.names), c.numbered) << c.names.join(u' ').toStdString();
}

TEST(PortDevicesTest, PathsStandForThemselvesAndUnknownNamesForNothing)
{
    EXPECT_EQ(platform::DevicePathForPort(QStringLiteral("/dev/pts/7")), QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(platform::SerialDevicePath(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(platform::ParallelDevicePath(QStringLiteral("/dev/lp0")), QStringLiteral("/dev/lp0"));

    for (const char* name :
         {"COM999:", "LPT999:", "COM0:", "LPT0", "COM", "COMx:", "COM3::", "COM-1", "PRN", "USB001", "", "ttyS0"})
        EXPECT_EQ(platform::DevicePathForPort(QString::fromLatin1(name)), QString()) << name;
}

TEST(PortDevicesTest, EachKindLooksUpOnlyItsOwnNames)
{
    for (int number = 1; number <= 4; ++number) {
        EXPECT_EQ(platform::SerialDevicePath(QStringLiteral("LPT%1:").arg(number)), QString());
        EXPECT_EQ(platform::ParallelDevicePath(QStringLiteral("COM%1:").arg(number)), QString());
    }
}

TEST(PortDevicesTest, PortNamesAreFoundInAnyCaseWithOrWithoutTheColon)
{
    for (int number = 1; number <= 4; ++number) {
        for (const char* kind : {"COM", "LPT"}) {
            const QString stored = QStringLiteral("%1%2:").arg(QLatin1String(kind)).arg(number);
            const QString expected = platform::DevicePathForPort(stored);
            for (const QString& spelling :
                 {stored.chopped(1), stored.toLower(), QStringLiteral(" %1 ").arg(stored.toLower().chopped(1))})
                EXPECT_EQ(platform::DevicePathForPort(spelling), expected) << spelling.toStdString();
        }
    }
}

TEST(PortDevicesTest, EveryListedPortLeadsBackToItsDevice)
{
    for (const QList<PortDevice>& devices : {platform::SerialPortDevices(), platform::ParallelPortDevices()}) {
        for (const PortDevice& device : devices)
            EXPECT_EQ(platform::DevicePathForPort(device.portName), device.devicePath) << device.portName.toStdString();
    }
}

} // namespace
