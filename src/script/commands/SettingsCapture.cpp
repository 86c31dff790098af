#include "SettingsCapture.h"

#include "comm/clsCommuncation.h"

#include <utility>

namespace {

// A default no stored text can hold, which tells a missing key from an empty one.
const QString kMissing = QStringLiteral("\x01missing");

bool Stored(const SettingsNode& node, const QString& key) { return node.objSaverLoader->GS(key, kMissing) != kMissing; }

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

void SettingsCapture::Take(const SettingsNode& live, const SettingField& from, SettingField& into, Copy& copy)
{
    from.CopyTo(into);
    copy.captured.insert(from.Key());
    if (Stored(live, from.Key()))
        copy.stored.insert(from.Key());
    else
        copy.stored.remove(from.Key());
}

void SettingsCapture::PutBack(SettingsNode& live, const SettingField& from, SettingField& into, const Copy& copy)
{
    if (!copy.captured.contains(from.Key()))
        return;
    if (copy.stored.contains(from.Key()))
        from.CopyTo(into);
    else if (Stored(live, from.Key()))
        live.SetToDefault(from.Key());
}

void SettingsCapture::CaptureAll(const clsSettings* general, const clsCommuncation& connection)
{
    const auto takeAll = [](const SettingsNode& live, SettingsNode& into, Copy& copy) {
        // Objects of one class list their settings in the same order.
        for (size_t i = 0; i < live.Fields().size(); ++i) {
            const SettingField& field = *live.Fields()[i];
            if (field.FieldKind() != SettingField::NotCloned && field.FieldKind() != SettingField::NotStored)
                Take(live, field, *into.Fields()[i], copy);
        }
    };
    if (general)
        takeAll(*general, m_general, m_generalCopy);
    takeAll(*connection.CommSettings, m_connection, m_connectionCopy);
}

void SettingsCapture::RestoreAll(clsSettings* general, clsCommuncation& connection)
{
    const auto putAll = [](const SettingsNode& captured, SettingsNode& live, const Copy& copy) {
        const clsSettingsSaverLoader::Batch oneWrite(*live.objSaverLoader);
        for (size_t i = 0; i < captured.Fields().size(); ++i)
            PutBack(live, *captured.Fields()[i], *live.Fields()[i], copy);
    };
    if (general)
        putAll(m_general, *general, m_generalCopy);
    putAll(m_connection, *connection.CommSettings, m_connectionCopy);
}

void SettingsCapture::Capture(Option option, const clsCommuncation& connection)
{
    clsCommuncationSettings& live = *connection.CommSettings;
    Take(live, FieldOf(live, option), FieldOf(m_connection, option), m_connectionCopy);
}

void SettingsCapture::Restore(Option option, clsCommuncation& connection)
{
    clsCommuncationSettings& live = *connection.CommSettings;
    if (option == Option::PollPorts && m_connectionCopy.stored.contains(live.PollEnabled.Key())) {
        // Through the connection, which takes the polling change into use.
        connection.setPollEnabled(m_connection.PollEnabled());
        return;
    }
    PutBack(live, FieldOf(m_connection, option), FieldOf(live, option), m_connectionCopy);
}
