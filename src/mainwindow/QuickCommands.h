#pragma once
// The quick command box's history: the commands sent from it, the latest
// first, kept as the settings file's "quickcommandlist".

#include <QStringList>

#include <cstdint>

class clsSettings;

class QuickCommands {
public:
    static constexpr qsizetype kMaxCommands = 25;
    // The format of data dropped or pasted into the box without Shift.
    static constexpr int32_t kPasteFormat = 10;
    // The longest command the box takes: a settings file keeps far longer ones,
    // and a line longer than this is no command anyone types or reads.
    static constexpr int kMaxCommandLength = 1 << 20;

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
