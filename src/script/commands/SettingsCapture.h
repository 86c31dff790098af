#pragma once
// The copies of the settings that CAPTURE takes and RESTORE puts back, kept by
// the script processor from run to run. Only what was captured is restored:
// each value as it was at the capture, through the live object, which stores it.
// A run that fails or is cancelled after a CAPTURE puts back what it captured
// and did not restore itself, so that a half-done job leaves no setting changed.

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

    // A run starts: nothing it captured is left to put back yet.
    void BeginRun();
    // Puts back what the run captured and has not restored since.
    void RestoreLeftByRun(clsSettings* general, clsCommuncation& connection);

private:
    // Setting keys.
    using Keys = QSet<QString>;
    // The keys captured, and those of them captured in this run and not restored since.
    struct Copies {
        Keys captured;
        Keys leftByRun;
    };
    static void Take(const SettingField& from, SettingField& into, Copies& copies);
    static void PutBack(const SettingField& from, SettingField& into, const Keys& restored, Copies& copies);
    // Puts back the values of the keys, stored in one write.
    static void PutBackAll(const SettingsNode& from, SettingsNode& into, const Keys& restored, Copies& copies);

    clsSettings m_general;
    clsCommuncationSettings m_connection;
    Copies m_generalCopies;
    Copies m_connectionCopies;
};
