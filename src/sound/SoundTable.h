#pragma once
// The table of loaded entries that each player keeps: identifiers count from
// 1 and are not given again until the table is emptied, and the last entry
// takes the place of one taken out.

#include <QList>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace sound {

template <typename Entry> class SoundTable {
public:
    // Null unless an entry has that identifier.
    Entry* Find(int16_t identifier) const
    {
        if (identifier < 1 || identifier > m_lastIdentifier)
            return nullptr;
        const auto found = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                        [identifier](const auto& entry) { return entry->identifier == identifier; });
        return found == m_entries.cend() ? nullptr : found->get();
    }
    // Every identifier has been given since the table was last emptied: one
    // more would not fit in 16 bits.
    bool Full() const { return m_lastIdentifier == std::numeric_limits<int16_t>::max(); }
    // Takes the entry in under the next identifier, which it returns; the
    // table must not be full.
    int16_t Add(std::shared_ptr<Entry> entry)
    {
        entry->identifier = ++m_lastIdentifier;
        m_entries.append(std::move(entry));
        return m_lastIdentifier;
    }
    void Remove(const Entry* entry)
    {
        const qsizetype index = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                             [entry](const auto& held) { return held.get() == entry; }) -
                                m_entries.cbegin();
        std::shared_ptr<Entry> last = m_entries.takeLast();
        if (index < m_entries.size())
            m_entries[index] = std::move(last);
    }
    // True when there was at least one entry; the next identifier is 1 again.
    bool Clear()
    {
        const bool any = !m_entries.isEmpty();
        m_entries.clear();
        m_lastIdentifier = 0;
        return any;
    }

    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

private:
    QList<std::shared_ptr<Entry>> m_entries;
    int16_t m_lastIdentifier = 0;
};

} // namespace sound
