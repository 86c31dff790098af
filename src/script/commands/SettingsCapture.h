#pragma once
// The copies of the settings that CAPTURE takes and RESTORE puts back, kept by
// the script processor from run to run. Only what was captured is restored:
// each value as it was at the capture, through the live object, which stores it.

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
    // The keys captured.
    using Captured = QSet<QString>;
    static void Take(const SettingField& from, SettingField& into, Captured& captured);
    static void PutBack(const SettingField& from, SettingField& into, const Captured& captured);

    clsSettings m_general;
    clsCommuncationSettings m_connection;
    Captured m_generalCaptured;
    Captured m_connectionCaptured;
};
