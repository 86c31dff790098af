#include "platform/FolderWatch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr uint32_t kFolderEvents = IN_CREATE | IN_OPEN | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

QString Join(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

} // namespace

FolderWatch::~FolderWatch() { Stop(); }

bool FolderWatch::Start(const QString& folder)
{
    Stop();
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return false;
    m_root = QDir::cleanPath(folder);
    AddTree(QString(), nullptr);
    if (m_folders.isEmpty()) {
        Stop();
        return false;
    }
    return true;
}

void FolderWatch::Stop()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_folders.clear();
    m_pendingMove.reset();
    m_pendingCreate.reset();
    m_writing.clear();
}

// Files already inside a folder that arrives are reported as added: they may
// have been written before the watch on that folder began.
void FolderWatch::AddTree(const QString& relative, QList<FolderChange>* found)
{
    const QString path = Join(m_root, relative);
    const int wd = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), kFolderEvents);
    if (wd < 0)
        return;
    m_folders.insert(wd, relative);
    QDirIterator entries(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        const QString name = Join(relative, entry.fileName());
        if (entry.isDir() && !entry.isSymLink())
            AddTree(name, found);
        else if (found)
            found->append({FolderChange::Added, name});
    }
}

QList<FolderChange> FolderWatch::Poll(int32_t timeoutMs)
{
    QList<FolderChange> changes;
    if (m_fd < 0)
        return changes;
    if (timeoutMs > 0) {
        pollfd ready{m_fd, POLLIN, 0};
        ::poll(&ready, 1, timeoutMs);
    }
    ReadEvents(changes);
    return changes;
}

void FolderWatch::SettlePendingMove(QList<FolderChange>& changes)
{
    const std::optional<PendingMove> move = std::exchange(m_pendingMove, std::nullopt);
    if (!move)
        return;
    if (move->isFolder)
        ForgetTree(move->name);
    else if (!move->isWriting)
        changes.append({FolderChange::Removed, move->name});
}

void FolderWatch::SettlePendingCreate(QList<FolderChange>& changes)
{
    if (const std::optional<QString> created = std::exchange(m_pendingCreate, std::nullopt))
        changes.append({FolderChange::Added, *created});
}

void FolderWatch::ForgetTree(const QString& relative)
{
    const QString below = relative + QLatin1Char('/');
    for (auto it = m_folders.begin(); it != m_folders.end();) {
        if (it.value() == relative || it.value().startsWith(below)) {
            inotify_rm_watch(m_fd, it.key());
            it = m_folders.erase(it);
        } else {
            ++it;
        }
    }
}

void FolderWatch::ReadEvents(QList<FolderChange>& changes)
{
    alignas(inotify_event) std::array<char, 16384> buffer;
    bool readAny = false;
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer.data(), buffer.size());
        if (length <= 0)
            break;
        readAny = true;
        for (ssize_t offset = 0; offset + ssize_t(sizeof(inotify_event)) <= length;) {
            inotify_event event;
            std::memcpy(&event, buffer.data() + offset, sizeof event);
            const char* rawName = buffer.data() + offset + sizeof(inotify_event);
            offset += ssize_t(sizeof(inotify_event) + event.len);
            if (offset > length)
                break;
            if (event.mask & IN_Q_OVERFLOW) {
                SettlePendingCreate(changes);
                SettlePendingMove(changes);
                changes.append({FolderChange::Overflow, QString()});
                continue;
            }
            const auto folder = m_folders.constFind(event.wd);
            if (folder == m_folders.constEnd())
                continue;
            if (event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                if (event.mask & IN_IGNORED)
                    m_folders.remove(event.wd);
                continue;
            }
            const QString name = Join(*folder, QFile::decodeName(QByteArray(rawName, qstrnlen(rawName, event.len))));
            const bool isFolder = (event.mask & IN_ISDIR) != 0;
            // A file that its creator opens is being written until it is
            // closed; one that arrives whole (a link, a finished file given a
            // name) is there at once.
            if ((event.mask & IN_OPEN) && m_pendingCreate == name) {
                m_pendingCreate.reset();
                m_writing.insert(name);
                continue;
            }
            SettlePendingCreate(changes);
            if (event.mask & IN_OPEN)
                continue;
            if (event.mask & IN_MOVED_TO && m_pendingMove && m_pendingMove->cookie == event.cookie) {
                const PendingMove move = *std::exchange(m_pendingMove, std::nullopt);
                if (isFolder) {
                    // The watches stay with the folders; only their names change.
                    for (QString& watched : m_folders)
                        if (watched == move.name || watched.startsWith(move.name + QLatin1Char('/')))
                            watched = name + watched.mid(move.name.size());
                } else if (move.isWriting) {
                    // It arrives under its new name when its writer closes it.
                    m_writing.insert(name);
                } else {
                    changes.append({FolderChange::RenamedFrom, move.name});
                    changes.append({FolderChange::RenamedTo, name});
                }
                continue;
            }
            SettlePendingMove(changes);
            if (event.mask & IN_MOVED_FROM) {
                m_pendingMove = PendingMove{event.cookie, name, isFolder, m_writing.remove(name)};
            } else if (isFolder && (event.mask & (IN_CREATE | IN_MOVED_TO))) {
                AddTree(name, &changes);
            } else if (event.mask & IN_CREATE) {
                m_pendingCreate = name;
            } else if (event.mask & IN_MOVED_TO) {
                changes.append({FolderChange::Added, name});
            } else if (event.mask & IN_CLOSE_WRITE) {
                changes.append({m_writing.remove(name) ? FolderChange::Added : FolderChange::Modified, name});
            } else if ((event.mask & IN_DELETE) && !isFolder && !m_writing.remove(name)) {
                changes.append({FolderChange::Removed, name});
            }
        }
    }
    // The other half of a move comes in the same read; one left at the end
    // moved out of the watched tree.
    if (readAny) {
        SettlePendingCreate(changes);
        SettlePendingMove(changes);
    }
}

} // namespace platform
