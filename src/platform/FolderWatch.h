#pragma once
// Watches a folder and its subfolders for files that appear, disappear or
// change name, and hands the changes over when its owner polls.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

struct FolderChange {
    enum Action : int32_t { Overflow = 0, Added = 1, Removed = 2, Modified = 3, RenamedFrom = 4, RenamedTo = 5 };
    Action action = Added;
    // Relative to the watched folder, with "/" between a subfolder and its file.
    QString name;
    bool operator==(const FolderChange&) const = default;
};

class FolderWatch {
public:
    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // False when the folder cannot be watched; the watch then stays silent.
    bool Start(const QString& folder);
    void Stop();
    bool Watching() const { return m_fd >= 0; }
    // The changes collected since the last poll, waiting up to timeoutMs for
    // the first one (0: not at all). A rename comes as its old name followed by
    // its new one; an Overflow change means changes were lost. A new file is
    // Added once its writer has closed it, so that it is never read half
    // written; writing an existing file again makes it Modified.
    QList<FolderChange> Poll(int32_t timeoutMs = 0);

private:
    void AddTree(const QString& relative, QList<FolderChange>* found);
    void ReadEvents(QList<FolderChange>& changes);
    // Stops watching a folder that left its place, with its subfolders.
    void ForgetTree(const QString& relative);
    // A move out of the tree whose other half never came: the file is gone.
    void SettlePendingMove(QList<FolderChange>& changes);
    // A new file that its creator did not open for writing is complete.
    void SettlePendingCreate(QList<FolderChange>& changes);

    int m_fd = -1;
    QString m_root;
    // Watch descriptor to the folder's path relative to the root ("" for the root).
    QHash<int, QString> m_folders;
    struct PendingMove {
        uint32_t cookie;
        QString name;
        bool isFolder;
        // Not yet closed by the writer that created it.
        bool isWriting;
    };
    std::optional<PendingMove> m_pendingMove;
    // A file just created, until the next change tells whether its creator writes it.
    std::optional<QString> m_pendingCreate;
    // Files created and not yet closed by their writer.
    QSet<QString> m_writing;
};

} // namespace platform
