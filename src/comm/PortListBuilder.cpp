#include "PortListBuilder.h"

#include "clsCommuncation.h"
#include "core/LogicalCompare.h"
#include "platform/SystemErrors.h"

#include <QSet>

#include <algorithm>

namespace comm {
namespace {

constexpr int kHighestProbedSerialPort = 64;

QString WithoutColon(const QString& portName) { return portName.endsWith(u':') ? portName.chopped(1) : portName; }

QStringList DeviceListPorts(const QList<platform::PortDevice>& serial, const QList<platform::PortDevice>& parallel,
                            const PortListChoice& choice)
{
    QList<platform::PortDevice> devices;
    if (choice.BolSelectSerial)
        devices += serial;
    if (choice.BolSelectParallel)
        devices += parallel;
    std::stable_sort(devices.begin(), devices.end(), [](const platform::PortDevice& a, const platform::PortDevice& b) {
        return mdlGeneral::CompareLogical(a.portName, b.portName) < 0;
    });
    QStringList ports;
    for (const platform::PortDevice& device : std::as_const(devices))
        ports.append(WithoutColon(device.portName) + QStringLiteral(": (") + device.devicePath + u')');
    return ports;
}

QStringList ProbedSerialPorts(const QList<platform::PortDevice>& serial, const PortListTrace& trace)
{
    QSet<QString> present;
    for (const platform::PortDevice& device : serial)
        present.insert(device.portName);
    QStringList ports;
    for (int n = 1; n <= kHighestProbedSerialPort; ++n) {
        const QString name = QStringLiteral("COM%1:").arg(n);
        if (present.contains(name)) {
            ports.append(name);
            trace(QStringLiteral("COMPORTBUILD:") + name);
        } else {
            trace(QStringLiteral("COMPORTFAIL:") + name + QString::number(platform::ERROR_FILE_NOT_FOUND));
        }
    }
    return ports;
}

QStringList ProbedParallelPorts(const QList<platform::PortDevice>& parallel, const PortListTrace& trace)
{
    QStringList ports;
    for (const platform::PortDevice& device : parallel) {
        trace(QStringLiteral("LPTPORTBUILD:") + device.portName + u':' + device.devicePath);
        ports.append(device.portName);
    }
    return ports;
}

QStringList ProbedPorts(const QList<platform::PortDevice>& serial, const QList<platform::PortDevice>& parallel,
                        const PortListChoice& choice, const PortListTrace& trace)
{
    QStringList ports;
    if (choice.BolSelectSerial)
        ports += ProbedSerialPorts(serial, trace);
    if (choice.BolSelectParallel)
        ports += ProbedParallelPorts(parallel, trace);
    return ports;
}

} // namespace

QStringList BuildPortsList(const QList<platform::PortDevice>& serial, const QList<platform::PortDevice>& parallel,
                           const PortListChoice& choice, const PortListTrace& trace, const QStringList& printerEntries)
{
    QStringList ports = choice.bolNonStandardEnum ? ProbedPorts(serial, parallel, choice, trace)
                                                  : DeviceListPorts(serial, parallel, choice);
    ports += printerEntries;
    if (choice.BolSelectNetwork)
        ports.append(kNetworkDevice);
    if (choice.BolSelectEmulation)
        ports.append(clsCommuncation::kEmulationMode);
    return ports;
}

} // namespace comm
