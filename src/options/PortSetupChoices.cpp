#include "options/PortSetupChoices.h"

#include "accessory/clsPragmaData.h"
#include "accessory/clsREOObject.h"
#include "comm/clsCommuncationSettings.h"

#include <array>

namespace PortSetupChoices {

namespace {

// 14400 is the standard rate; the serial layer cannot set an 11400 line.
constexpr std::array<int32_t, 20> kBaudRates{110,    300,    600,    1200,   2400,   4800,  9600,
                                             14400,  19200,  28800,  38400,  56000,  57600, 115200,
                                             128000, 153600, 230400, 256000, 460800, 921600};
constexpr std::array<int32_t, 2> kDataBits{7, 8};
constexpr std::array<float, 3> kStopBits{1.0f, 1.5f, 2.0f};
const QStringList kParities{QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even")};
const QStringList kFlowControls{QStringLiteral("None"), QStringLiteral("XON/XOFF"),
                                QStringLiteral("Hardware (Windows)"), QStringLiteral("Hardware (Quorvel)")};

template <typename Number, std::size_t N> QStringList Texts(const std::array<Number, N>& numbers)
{
    QStringList texts;
    for (const Number number : numbers)
        texts << QString::number(number);
    return texts;
}

} // namespace

TransmitPortList BuildTransmitPortList(const QStringList& ports, const QList<std::shared_ptr<clsREOObject>>& aliases)
{
    TransmitPortList list;
    if (ports.isEmpty()) {
        list.entries << kNoPorts;
        return list;
    }
    list.entries << ports << kNoneEntry;
    for (const std::shared_ptr<clsREOObject>& alias : aliases) {
        list.aliases.insert(int32_t(list.entries.size()), alias);
        list.entries << kAliasPrefix + alias->PragmaData()->GetPragmaDataLogical(clsPragmaData::Name, true).toString();
    }
    return list;
}

QString ShownEntry(const QString& storedPort)
{
    return storedPort.startsWith(QLatin1String("TCP/IP:")) ? kNetworkEntry : storedPort;
}

PortView ViewOf(const QString& listText, const QString& storedPort)
{
    if (listText.isEmpty())
        return {};
    if (storedPort.startsWith(QLatin1String("LPT")))
        return {PortFrame::Parallel, 2};
    if (storedPort.startsWith(QLatin1String("COM")))
        return {PortFrame::Serial, 1};
    if (storedPort.startsWith(QLatin1String("TCP")))
        return {PortFrame::Network, 64};
    return {PortFrame::None, storedPort.startsWith(QLatin1String("USB Printer: ")) ? 4 : 0};
}

QStringList Entries(SerialBox box)
{
    switch (box) {
    case SerialBox::BaudRate:
        return Texts(kBaudRates);
    case SerialBox::DataBits:
        return Texts(kDataBits);
    case SerialBox::Parity:
        return kParities;
    case SerialBox::StopBits:
        return Texts(kStopBits);
    case SerialBox::FlowControl:
        return kFlowControls;
    }
    return {};
}

QString ShownText(SerialBox box, const clsCommuncationSettings& settings)
{
    switch (box) {
    case SerialBox::BaudRate:
        return QString::number(settings.BaudRate());
    case SerialBox::DataBits:
        return QString::number(settings.DataBits());
    case SerialBox::Parity: {
        const QString parity = settings.Parity();
        if (kParities.contains(parity))
            return parity;
        if (parity == QLatin1String("E"))
            return QStringLiteral("Even");
        return parity == QLatin1String("O") ? QStringLiteral("Odd") : QStringLiteral("None");
    }
    case SerialBox::StopBits:
        return QString::number(settings.StopBits(), 'g', 7);
    case SerialBox::FlowControl:
        return settings.Handshaking();
    }
    return {};
}

void Store(SerialBox box, int32_t index, clsCommuncationSettings& settings)
{
    switch (box) {
    case SerialBox::BaudRate:
        settings.BaudRate = kBaudRates.at(std::size_t(index));
        break;
    case SerialBox::DataBits:
        settings.DataBits = kDataBits.at(std::size_t(index));
        break;
    case SerialBox::Parity:
        settings.Parity = kParities.at(index);
        break;
    case SerialBox::StopBits:
        settings.StopBits = kStopBits.at(std::size_t(index));
        break;
    case SerialBox::FlowControl:
        settings.Handshaking = kFlowControls.at(index);
        break;
    }
}

} // namespace PortSetupChoices
