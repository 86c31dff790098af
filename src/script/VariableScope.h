#pragma once
// One scope of the variable store: its variables in the order they were added,
// found by name through an index. A scope may hold two variables of one name;
// the earlier one is found.

#include "script/clsIVaraible.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>

class VariableScope {
public:
    void Append(VariablePtr variable);
    // The first variable of exactly that name; null when none.
    VariablePtr Find(const QString& name) const;
    // Removes the first entry that is this very object.
    void RemoveFirst(const clsIVaraible& variable);
    // Removes every entry for which remove(variable) is true.
    template <typename Predicate> void RemoveIf(Predicate remove);

    int32_t Count() const { return int32_t(m_items.size()); }
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    void RebuildIndex();

    QList<VariablePtr> m_items;
    // Each name's variables, in the order of m_items.
    QHash<QString, QList<VariablePtr>> m_byName;
};

template <typename Predicate> void VariableScope::RemoveIf(Predicate remove)
{
    if (m_items.removeIf([&](const VariablePtr& variable) { return remove(*variable); }) > 0)
        RebuildIndex();
}
