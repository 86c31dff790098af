#pragma once
// The copies of the settings that CAPTURE takes and RESTORE puts back, kept by
// the script processor from run to run. Only what was captured is restored,
// and a setting the settings file did not hold when it was captured leaves the
// file again, so that a capture and its restore leave the file as it was.

#include "comm/clsCommuncationSettings.h"
#include "core/clsSettings.h"

#include <QSet>
#include <QString>

#include <optional>

class clsCommuncation;

class SettingsCapture {
public:
    // The single port settings an option word names.
    enum class Option { Baud, Parity, Bits, LeavePorts, PollPorts, Handshaking };
    // The option of an upper-cased word; none for a word of no option.
    static std::optional<Option> OptionOf(const QString& word);

    // Every general setting (when there are general settings) and every connection setting.
    void CaptureAll(const clsSettings* general, const clsCommuncation& connection);
    void RestoreAll(clsSettings* general, clsCommuncation& connection);
    void Capture(Option option, const clsCommuncation& connection);
    void Restore(Option option, clsCommuncation& connection);

private:
    struct Copy {
        // The keys captured, and those of them the settings file held then.
        QSet<QString> captured;
        QSet<QString> stored;
    };
    static void Take(const SettingsNode& live, const SettingField& from, SettingField& into, Copy& copy);
    static void PutBack(SettingsNode& live, const SettingField& from, SettingField& into, const Copy& copy);

    clsSettings m_general;
    clsCommuncationSettings m_connection;
    Copy m_generalCopy;
    Copy m_connectionCopy;
};
