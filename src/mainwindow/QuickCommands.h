#pragma once
// The quick command box's history: the commands sent from it, the latest
// first, kept as the settings file's "quickcommandlist".

#include "core/SettingsFile.h"

#include <QStringList>

#include <cstdint>

class clsSettings;

class QuickCommands {
public:
    static constexpr qsizetype kMaxCommands = 25;
    // The format of data dropped or pasted into the box without Shift.
    static constexpr int32_t kPasteFormat = 10;
    // The longest command the box takes, in the UTF-16 units a line edit
    // counts: the history keeps it in the settings file, whose values are
    // bounded in UTF-8 bytes, and a unit takes at most three of them (a pair
    // four for two), so that every command the box takes is kept.
    static constexpr int kMaxCommandLength = int(mdlGeneral::kMaxSettingValueLength / 3);

    // Dropped or pasted text as the box takes it: its bytes written in the
    // notation of that formatter format.
    static QString Converted(const QString& text, int32_t format);

    // Reads the kept list.
    explicit QuickCommands(clsSettings& settings);

    const QStringList& Commands() const { return m_commands; }
    // Puts the command first (once) and keeps the list; an empty command is no entry.
    void Sent(const QString& command);

private:
    clsSettings& m_settings;
    QStringList m_commands;
};
