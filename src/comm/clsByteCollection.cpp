#include "clsByteCollection.h"

#include <algorithm>

clsByteCollection::Result clsByteCollection::Add(const QByteArray& bytData, const QByteArray& bytKey)
{
    if (Exists(bytKey))
        return KeyPresent;
    m_entries.push_back({bytKey, bytData});
    return Done;
}

clsByteCollection::Result clsByteCollection::Update(const QByteArray& bytData, const QByteArray& bytKey)
{
    const qsizetype index = IndexOf(bytKey);
    if (index < 0)
        return KeyNotFound;
    m_entries[size_t(index)].data = bytData;
    return Done;
}

clsByteCollection::Result clsByteCollection::AddOrUpdate(const QByteArray& bytData, const QByteArray& bytKey)
{
    if (Update(bytData, bytKey) == KeyNotFound)
        m_entries.push_back({bytKey, bytData});
    return Done;
}

clsByteCollection::Result clsByteCollection::Remove(const QByteArray& bytKey)
{
    const qsizetype index = IndexOf(bytKey);
    if (index < 0)
        return KeyNotFound;
    m_entries.erase(m_entries.begin() + index);
    return Done;
}

clsByteCollection::Result clsByteCollection::Item(const QByteArray& bytKey, QByteArray& bytOutData) const
{
    const qsizetype index = IndexOf(bytKey);
    if (index < 0)
        return KeyNotFound;
    bytOutData = m_entries[size_t(index)].data;
    return Done;
}

qsizetype clsByteCollection::IndexOf(const QByteArray& key) const
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [&key](const Entry& entry) { return entry.key == key; });
    return found == m_entries.end() ? -1 : found - m_entries.begin();
}
