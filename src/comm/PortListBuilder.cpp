#include "PortListBuilder.h"

#include "clsCommuncation.h"
#include "clsDevLister.h"
#include "platform/SystemErrors.h"

#include <QSet>

namespace comm {
namespace {

constexpr int kHighestProbedSerialPort = 64;

QStringList DeviceListPorts(const QList<platform::PortDevice>& serial, const QList<platform::PortDevice>& parallel,
                            const PortListChoice& choice)
{
    clsDevLister lister({[&] { return serial; }, [&] { return parallel; }, platform::DeviceModelName});
    QList<clsGUID_Storage> classes;
    lister.GetGUIDByName(QStringLiteral("Ports"), classes);
    for (const clsGUID_Storage& guid : std::as_const(classes))
        lister.AddToList(guid, true);
    lister.SortList();
    QStringList ports;
    for (int32_t i = 1; i <= lister.ListCount(); ++i) {
        const clsDevInfo_Storage& device = lister.Item(i);
        const QStringView kind = QStringView(device.PortNameRegEntry).left(3);
        if ((choice.BolSelectSerial && kind == u"COM") || (choice.BolSelectParallel && kind == u"LPT"))
            ports.append(device.PortNameRegEntry + QStringLiteral(": (") + device.SPDRP_DEVICEDESC + u')');
    }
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
