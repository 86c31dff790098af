#pragma once
// The running copies and updaters this copy knows of, its own main window
// included, each under the key "HWND" + handle in decimal, in the order in
// which they became known.

#include <QList>
#include <QString>

#include <cstdint>

class RunningCopies {
public:
    static QString Key(int32_t handle);

    // False when the handle is listed already.
    bool Add(int32_t handle);
    // An unlisted handle is ignored.
    void Remove(int32_t handle);
    bool Contains(int32_t handle) const;
    int32_t Count() const { return int32_t(m_entries.size()); }
    // The handles in the order in which they were added.
    QList<int32_t> Handles() const;

private:
    struct Entry {
        QString key;
        int32_t handle;
    };
    qsizetype IndexOf(const QString& key) const;

    QList<Entry> m_entries;
};
