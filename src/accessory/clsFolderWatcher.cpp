#include "accessory/clsFolderWatcher.h"

void clsFolderWatcher::StartWatch(const QString& strFolder)
{
    m_folder = strFolder;
    m_waiting.clear();
    // A folder that cannot be watched stays silent; the caller learns of it
    // from loading the folder.
    static_cast<void>(m_watch.Start(strFolder));
}

void clsFolderWatcher::Watch(int32_t lngTimeout)
{
    m_waiting += m_watch.Poll(m_waiting.isEmpty() ? lngTimeout : 0);
    const qsizetype count = std::min(m_waiting.size(), MaxReportsPerWatch);
    // A rename is never split between two polls.
    const qsizetype taken =
        count < m_waiting.size() && m_waiting[count - 1].action == platform::FolderChange::RenamedFrom ? count + 1
                                                                                                       : count;
    const QList<platform::FolderChange> batch = m_waiting.first(taken);
    m_waiting.remove(0, taken);
    if (!m_handler)
        return;
    for (const platform::FolderChange& change : batch)
        m_handler->FolderChanged(m_groupKey, m_folder, change.name, change.action);
}

void clsFolderWatcher::StopWatch()
{
    m_watch.Stop();
    m_waiting.clear();
}
