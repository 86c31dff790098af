#pragma once
// The pop-up menu a script builds with MENU: items with keys, captions, the
// item each stands under, icons and four flags, and the script text each item
// runs when it is chosen. A run pass starts with an empty one.

#include "platform/PopupMenu.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>

class ScriptMenu {
public:
    enum class Flag { Visible, Checked, Enabled, Default };

    // The item with the key, counted from 1; 0 when none has it.
    int32_t IndexOfKey(const QString& key) const;
    // Appends an item under the item of parentIndex (0 for the top level).
    void Add(const QString& caption, const QString& key, int32_t parentIndex);
    // Items that stood under the removed one move to the top level.
    void Remove(const QString& key);
    void Clear();
    int32_t Count() const { return int32_t(m_items.size()); }

    // Of the item at index, counted from 1 (valid indexes only).
    QString Key(int32_t index) const { return m_items[index - 1].key; }
    QString Caption(int32_t index) const { return m_items[index - 1].shown.caption; }
    bool FlagOf(int32_t index, Flag flag) const;
    void SetFlag(int32_t index, Flag flag, bool value);
    void SetPicture(int32_t index, const QByteArray& picture) { m_items[index - 1].shown.picture = picture; }

    // The menu component's two style flags; the menu window draws alike for them.
    void SetStyle(bool a, bool b);
    bool StyleA() const { return m_styleA; }
    bool StyleB() const { return m_styleB; }

    // The script text of the item keys; an entry once made stays until removed.
    void AddScript(const QByteArray& key, const QByteArray& script);
    void RemoveScript(const QByteArray& key) { m_scripts.remove(key); }
    // Null when the key has no entry.
    const QByteArray* Script(const QByteArray& key) const;

    // The items as the menu window shows them.
    platform::PopupMenuRequest Request() const;

private:
    struct Item {
        QString key;
        QString parentKey;
        platform::PopupMenuItem shown;
    };
    QList<Item> m_items;
    QHash<QByteArray, QByteArray> m_scripts;
    bool m_styleA = false;
    bool m_styleB = false;
};
