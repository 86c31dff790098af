#pragma once
// The quick command box's history: the commands sent from it, the latest
// first, kept as the settings file's "quickcommandlist".

#include <QStringList>

class clsSettings;

class QuickCommands {
public:
    static constexpr qsizetype kMaxCommands = 25;

    // Reads the kept list.
    explicit QuickCommands(clsSettings& settings);

    const QStringList& Commands() const { return m_commands; }
    // Puts the command first (once) and keeps the list; an empty command is no entry.
    void Sent(const QString& command);

private:
    clsSettings& m_settings;
    QStringList m_commands;
};
