#include "script/commands/ScriptMenu.h"

namespace {
bool& FlagField(platform::PopupMenuItem& item, ScriptMenu::Flag flag)
{
    switch (flag) {
    case ScriptMenu::Flag::Visible:
        return item.visible;
    case ScriptMenu::Flag::Checked:
        return item.checked;
    case ScriptMenu::Flag::Enabled:
        return item.enabled;
    case ScriptMenu::Flag::Default:
        break;
    }
    return item.isDefault;
}
} // namespace

int32_t ScriptMenu::IndexOfKey(const QString& key) const
{
    for (qsizetype at = 0; at < m_items.size(); ++at)
        if (m_items[at].key == key)
            return int32_t(at + 1);
    return 0;
}

void ScriptMenu::Add(const QString& caption, const QString& key, int32_t parentIndex)
{
    Item item{key, parentIndex > 0 ? Key(parentIndex) : QString(), {}};
    item.shown.caption = caption;
    m_items.append(item);
}

void ScriptMenu::Remove(const QString& key)
{
    const int32_t index = IndexOfKey(key);
    if (index > 0)
        m_items.removeAt(index - 1);
}

void ScriptMenu::Clear()
{
    m_items.clear();
    m_scripts.clear();
}

bool ScriptMenu::FlagOf(int32_t index, Flag flag) const
{
    platform::PopupMenuItem item = m_items[index - 1].shown;
    return FlagField(item, flag);
}

void ScriptMenu::SetFlag(int32_t index, Flag flag, bool value) { FlagField(m_items[index - 1].shown, flag) = value; }

void ScriptMenu::SetStyle(bool a, bool b)
{
    m_styleA = a;
    m_styleB = b;
}

void ScriptMenu::AddScript(const QByteArray& key, const QByteArray& script)
{
    if (!m_scripts.contains(key))
        m_scripts.insert(key, script);
}

const QByteArray* ScriptMenu::Script(const QByteArray& key) const
{
    const auto found = m_scripts.constFind(key);
    return found == m_scripts.constEnd() ? nullptr : &found.value();
}

platform::PopupMenuRequest ScriptMenu::Request() const
{
    platform::PopupMenuRequest request;
    for (const Item& item : m_items) {
        platform::PopupMenuItem shown = item.shown;
        shown.parent = item.parentKey.isEmpty() ? 0 : IndexOfKey(item.parentKey);
        request.items.append(shown);
    }
    return request;
}
