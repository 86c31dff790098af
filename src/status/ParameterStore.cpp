#include "ParameterStore.h"

#include "ParameterWire.h"
#include "comm/clsCommuncation.h"
#include "platform/MessageBox.h"

#include <cmath>
#include <optional>

namespace {

std::optional<int32_t> BaudRateOf(double value)
{
    if (!(value >= 0 && value <= 255))
        return std::nullopt;
    switch (int32_t(value)) {
    case 24:
        return 2400;
    case 48:
        return 4800;
    case 96:
        return 9600;
    case 19:
        return 19200;
    case 38:
        return 38400;
    case 57:
        return 57600;
    case 11:
    case 115:
        return 115200;
    default:
        return std::nullopt;
    }
}

const char* ParityOf(double value) { return value == 0 ? "None" : value == 1 ? "Odd" : value == 2 ? "Even" : nullptr; }

const char* HandshakingOf(double value, bool pvs)
{
    if (value == 0)
        return "None";
    if (value == 1)
        return pvs ? "Hardware (Quorvel)" : "XON/XOFF";
    return value == 2 ? "Hardware (Quorvel)" : nullptr;
}

} // namespace

std::optional<StatusReport> ParameterStore::Store()
{
    const ParameterMode mode = m_session.Mode();
    const QByteArray command = mode == ParameterMode::Text  ? ParameterWire::TextStore()
                               : mode == ParameterMode::Pvs ? ParameterWire::PvsStore()
                                                            : ParameterWire::DumpStore();
    clsCommuncation& connection = m_session.Connection();
    if (connection.WriteDataByt(command, int32_t(command.size()), false, false) != 0)
        return StatusReport{QStringLiteral("Communication error trying to store the parameters."), StatusColour::Red};
    if (mode == ParameterMode::Pvs)
        platform::MsgBox(QStringLiteral("Parameters stored successfully."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information);
    else if (mode == ParameterMode::Dump)
        platform::MsgBox(QStringLiteral("Please wait for the presenter motor to spin, then click OK."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information);
    if (connection.CurrentInterface() == clsCommuncation::InterfaceSerial)
        FollowSerialSettings();
    return std::nullopt;
}

void ParameterStore::FollowSerialSettings()
{
    clsCommuncationSettings& settings = *m_session.Connection().CommSettings;
    const ParameterProfile& profile = m_session.Profile();
    for (size_t kind = 0; kind < m_session.SystemChangePending.size(); ++kind) {
        const int32_t number = profile.SystemChangeParameters[kind];
        if (number == 0 || !m_session.SystemChangePending[kind])
            continue;
        // The value the printer now works with is the one its parameter was written with.
        const double value = std::nearbyint(m_session.Values()[size_t(number)]);
        switch (kind) {
        case SystemChangeBaudRate:
            if (const std::optional<int32_t> rate = BaudRateOf(value))
                settings.BaudRate = *rate;
            break;
        case SystemChangeDataBits:
            if (value >= 5 && value <= 8)
                settings.DataBits = int32_t(value);
            break;
        case SystemChangeParity:
            if (const char* parity = ParityOf(value))
                settings.Parity = QString::fromLatin1(parity);
            break;
        default:
            if (const char* handshaking = HandshakingOf(value, m_session.Mode() == ParameterMode::Pvs))
                settings.Handshaking = QString::fromLatin1(handshaking);
            break;
        }
    }
    m_session.Connection().ClosePorts(false);
    (void)m_session.Connection().QueryOpenPorts(false);
    m_session.SystemChangePending.fill(false);
}

std::optional<StatusReport> ParameterStore::PrintSelfTest()
{
    if (m_session.Mode() == ParameterMode::Pvs) {
        XmlStatusReader& xml = m_session.XMLProc();
        xml.objCommObject = &m_session.Connection();
        (void)xml.DoXMLConfigPage(false, false, false, QString(), QString(), 0);
        return std::nullopt;
    }
    const QByteArray command = ParameterWire::SelfTest();
    if (m_session.Connection().WriteDataByt(command, int32_t(command.size()), true, false) != 0)
        return StatusReport{QStringLiteral("Communication error trying to send self test page."), StatusColour::Red};
    return StatusReport{QStringLiteral("Self test page print command sent."), StatusColour::Green};
}
