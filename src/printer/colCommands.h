#pragma once
// A printer profile's editor commands in insertion order, keyed by display name.

#include "printer/clsCommand.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class colCommands {
public:
    // Adds the command under its DisplayName (without a key when that is empty).
    // A DisplayName that is already a key (letter case aside) is refused: the
    // error handler hears of it as "colCommands:Add" and the result is null.
    std::shared_ptr<clsCommand> Add(const QString& DisplayName, const QString& Category, const QString& Description,
                                    const QString& Command);
    // The command at the index counted from 1, or under the key; null when there is none.
    std::shared_ptr<clsCommand> Item(int32_t index) const;
    std::shared_ptr<clsCommand> Item(const QString& key) const;
    int32_t Count() const { return static_cast<int32_t>(m_commands.size()); }
    // Removes the command at the index or under the key; nothing when there is none.
    void Remove(int32_t index);
    void Remove(const QString& key);

    auto begin() const { return m_commands.cbegin(); }
    auto end() const { return m_commands.cend(); }

private:
    qsizetype IndexOfKey(const QString& key) const;

    QList<std::shared_ptr<clsCommand>> m_commands;
};

// The commands of a profile's editor command list text: lines ended by CR LF,
// each "DisplayName TAB Category TAB Description TAB Command", fields without
// the double quotes repeated around them. A "[VERSION]" line is skipped with
// the line after it; the first line of fewer than four fields ends the list;
// a line without DisplayName, Category or Command adds nothing. The text comes
// from outside: a DisplayName that an earlier line holds (letter case aside)
// adds nothing either, and goes to `repeated` when that is given.
std::shared_ptr<colCommands> BuildCommandCollection(const QString& Commands, QStringList* repeated = nullptr);
