#pragma once
// Watches one accessory folder and reports the files that appear, change, disappear
// or change name to its handler, when its owner polls.

#include "platform/FolderWatch.h"

#include <QList>
#include <QString>

#include <cstdint>

class clsIFolderWatcher {
public:
    virtual ~clsIFolderWatcher() = default;
    // enuAction: 0 changes were lost, 1 added, 2 removed, 3 written again, 4
    // old and 5 new name of a rename. strFileName is relative to strFolderName.
    virtual void FolderChanged(const QString& strGroupKey, const QString& strFolderName, const QString& strFileName,
                               int32_t enuAction) = 0;
};

class clsFolderWatcher {
public:
    // The most changes one poll reports; the rest wait for the next, so that a
    // folder filling with thousands of files never holds the program up long.
    static constexpr qsizetype MaxReportsPerWatch = 200;

    QString GroupKey() const { return m_groupKey; }
    void SetGroupKey(const QString& key) { m_groupKey = key; }
    clsIFolderWatcher* NotifyHandler() const { return m_handler; }
    void SetNotifyHandler(clsIFolderWatcher* handler) { m_handler = handler; }

    // A folder that cannot be watched gives no reports.
    void StartWatch(const QString& strFolder);
    // Reports what changed, waiting up to lngTimeout milliseconds for a first change.
    void Watch(int32_t lngTimeout);
    void StopWatch();

private:
    platform::FolderWatch m_watch;
    QList<platform::FolderChange> m_waiting;
    QString m_folder;
    QString m_groupKey;
    clsIFolderWatcher* m_handler = nullptr;
};
