#include "SettingsCapture.h"

#include "comm/clsCommuncation.h"

#include <utility>

namespace {

SettingField& FieldOf(clsCommuncationSettings& settings, SettingsCapture::Option option)
{
    switch (option) {
    case SettingsCapture::Option::Baud:
        return settings.BaudRate;
    case SettingsCapture::Option::Parity:
        return settings.Parity;
    case SettingsCapture::Option::Bits:
        return settings.DataBits;
    case SettingsCapture::Option::LeavePorts:
        return settings.LeavePortsOpen;
    case SettingsCapture::Option::PollPorts:
        return settings.PollEnabled;
    case SettingsCapture::Option::Handshaking:
        break;
    }
    return settings.Handshaking;
}

} // namespace

std::optional<SettingsCapture::Option> SettingsCapture::OptionOf(const QString& word)
{
    static const std::pair<const char*, Option> kWords[] = {
        {"BAUD", Option::Baud},           {"PARITY", Option::Parity},
        {"BITS", Option::Bits},           {"LEAVEPORTS", Option::LeavePorts},
        {"POLLPORTS", Option::PollPorts}, {"HANDSHAKING", Option::Handshaking},
    };
    for (const auto& [text, option] : kWords)
        if (word == QLatin1String(text))
            return option;
    return std::nullopt;
}

void SettingsCapture::Take(const SettingField& from, SettingField& into, Captured& captured)
{
    from.CopyTo(into);
    captured.insert(from.Key());
}

void SettingsCapture::PutBack(const SettingField& from, SettingField& into, const Captured& captured)
{
    if (captured.contains(from.Key()))
        from.CopyTo(into);
}

void SettingsCapture::CaptureAll(const clsSettings* general, const clsCommuncation& connection)
{
    const auto takeAll = [](const SettingsNode& live, SettingsNode& into, Captured& captured) {
        // Objects of one class list their settings in the same order.
        for (size_t i = 0; i < live.Fields().size(); ++i) {
            const SettingField& field = *live.Fields()[i];
            if (field.FieldKind() != SettingField::NotCloned && field.FieldKind() != SettingField::NotStored)
                Take(field, *into.Fields()[i], captured);
        }
    };
    if (general)
        takeAll(*general, m_general, m_generalCaptured);
    takeAll(*connection.CommSettings, m_connection, m_connectionCaptured);
}

void SettingsCapture::RestoreAll(clsSettings* general, clsCommuncation& connection)
{
    const auto putAll = [](const SettingsNode& copies, SettingsNode& live, const Captured& captured) {
        const clsSettingsSaverLoader::Batch oneWrite(*live.objSaverLoader);
        for (size_t i = 0; i < copies.Fields().size(); ++i)
            PutBack(*copies.Fields()[i], *live.Fields()[i], captured);
    };
    if (general)
        putAll(m_general, *general, m_generalCaptured);
    putAll(m_connection, *connection.CommSettings, m_connectionCaptured);
}

void SettingsCapture::Capture(Option option, const clsCommuncation& connection)
{
    clsCommuncationSettings& live = *connection.CommSettings;
    Take(FieldOf(live, option), FieldOf(m_connection, option), m_connectionCaptured);
}

void SettingsCapture::Restore(Option option, clsCommuncation& connection)
{
    clsCommuncationSettings& live = *connection.CommSettings;
    if (option == Option::PollPorts && m_connectionCaptured.contains(live.PollEnabled.Key())) {
        // Through the connection, which takes the polling change into use.
        connection.setPollEnabled(m_connection.PollEnabled());
        return;
    }
    PutBack(FieldOf(m_connection, option), FieldOf(live, option), m_connectionCaptured);
}
