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

void SettingsCapture::Take(const SettingField& from, SettingField& into, Copies& copies)
{
    from.CopyTo(into);
    copies.captured.insert(from.Key());
    copies.leftByRun.insert(from.Key());
}

void SettingsCapture::PutBack(const SettingField& from, SettingField& into, const Keys& restored, Copies& copies)
{
    if (!restored.contains(from.Key()))
        return;
    from.CopyTo(into);
    copies.leftByRun.remove(from.Key());
}

void SettingsCapture::PutBackAll(const SettingsNode& from, SettingsNode& into, const Keys& restored, Copies& copies)
{
    const clsSettingsSaverLoader::Batch oneWrite(*into.objSaverLoader);
    for (size_t i = 0; i < from.Fields().size(); ++i)
        PutBack(*from.Fields()[i], *into.Fields()[i], restored, copies);
}

void SettingsCapture::CaptureAll(const clsSettings* general, const clsCommuncation& connection)
{
    const auto takeAll = [](const SettingsNode& live, SettingsNode& into, Copies& copies) {
        // Objects of one class list their settings in the same order.
        for (size_t i = 0; i < live.Fields().size(); ++i) {
            const SettingField& field = *live.Fields()[i];
            if (field.FieldKind() != SettingField::NotCloned && field.FieldKind() != SettingField::NotStored)
                Take(field, *into.Fields()[i], copies);
        }
    };
    if (general)
        takeAll(*general, m_general, m_generalCopies);
    takeAll(*connection.CommSettings, m_connection, m_connectionCopies);
}

void SettingsCapture::RestoreAll(clsSettings* general, clsCommuncation& connection)
{
    if (general)
        PutBackAll(m_general, *general, m_generalCopies.captured, m_generalCopies);
    PutBackAll(m_connection, *connection.CommSettings, m_connectionCopies.captured, m_connectionCopies);
}

void SettingsCapture::Capture(Option option, const clsCommuncation& connection)
{
    clsCommuncationSettings& live = *connection.CommSettings;
    Take(FieldOf(live, option), FieldOf(m_connection, option), m_connectionCopies);
}

void SettingsCapture::Restore(Option option, clsCommuncation& connection)
{
    clsCommuncationSettings& live = *connection.CommSettings;
    const QString& key = FieldOf(live, option).Key();
    if (option == Option::PollPorts && m_connectionCopies.captured.contains(key)) {
        // Through the connection, which takes the polling change into use.
        connection.setPollEnabled(m_connection.PollEnabled());
        m_connectionCopies.leftByRun.remove(key);
        return;
    }
    PutBack(FieldOf(m_connection, option), FieldOf(live, option), m_connectionCopies.captured, m_connectionCopies);
}

void SettingsCapture::BeginRun()
{
    m_generalCopies.leftByRun.clear();
    m_connectionCopies.leftByRun.clear();
}

void SettingsCapture::RestoreLeftByRun(clsSettings* general, clsCommuncation& connection)
{
    // Copies of the key sets: putting a value back takes its key out of leftByRun.
    if (general)
        PutBackAll(m_general, *general, Keys(m_generalCopies.leftByRun), m_generalCopies);
    Keys connectionKeys = m_connectionCopies.leftByRun;
    const QString& polling = connection.CommSettings->PollEnabled.Key();
    if (connectionKeys.remove(polling))
        Restore(Option::PollPorts, connection);
    PutBackAll(m_connection, *connection.CommSettings, connectionKeys, m_connectionCopies);
}
