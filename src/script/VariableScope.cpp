#include "script/VariableScope.h"

#include <algorithm>

namespace {

// Removes the first entry of list that is this very object; false when none is.
bool RemoveFirstOf(QList<VariablePtr>& list, const clsIVaraible& variable)
{
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const VariablePtr& entry) { return entry.get() == &variable; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

} // namespace

void VariableScope::Append(VariablePtr variable)
{
    m_byName[variable->Name()].append(variable);
    m_items.append(std::move(variable));
}

VariablePtr VariableScope::Find(const QString& name) const
{
    const auto it = m_byName.constFind(name);
    return it == m_byName.cend() ? nullptr : it->first();
}

void VariableScope::RemoveFirst(const clsIVaraible& variable)
{
    if (!RemoveFirstOf(m_items, variable))
        return;
    const auto bucket = m_byName.find(variable.Name());
    RemoveFirstOf(*bucket, variable);
    if (bucket->isEmpty())
        m_byName.erase(bucket);
}

void VariableScope::RebuildIndex()
{
    m_byName.clear();
    for (const VariablePtr& variable : std::as_const(m_items))
        m_byName[variable->Name()].append(variable);
}
