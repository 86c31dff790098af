#include "RunningCopies.h"

QString RunningCopies::Key(int32_t handle) { return QStringLiteral("HWND") + QString::number(handle); }

qsizetype RunningCopies::IndexOf(const QString& key) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).key == key)
            return i;
    return -1;
}

bool RunningCopies::Add(int32_t handle)
{
    const QString key = Key(handle);
    if (IndexOf(key) >= 0)
        return false;
    m_entries.append({key, handle});
    return true;
}

void RunningCopies::Remove(int32_t handle)
{
    const qsizetype index = IndexOf(Key(handle));
    if (index >= 0)
        m_entries.removeAt(index);
}

bool RunningCopies::Contains(int32_t handle) const { return IndexOf(Key(handle)) >= 0; }

QList<int32_t> RunningCopies::Handles() const
{
    QList<int32_t> handles;
    for (const Entry& entry : m_entries)
        handles.append(entry.handle);
    return handles;
}
