#pragma once
// Checks that keep the copy-to-copy sockets and the user's private files to
// their own user: private folders, and the credentials of the peer on each
// connection.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <sys/types.h>

namespace platform {

// Creates the folder (one level) readable by its user only, or takes an existing
// one when it is a real folder owned by this user, tightening its rights to
// 0700: it holds only sockets and locks that each run makes afresh.
// False when the folder cannot be made private: nothing may then be kept in it.
bool PreparePrivateFolder(const QString& path);

// The rule for the user's own files, for every level from `top` down to `path`
// (a folder at or below `top`): each missing level is made readable by the user
// only, and each level must be a real folder of this user's own that nobody
// else may write in; one found open to others' writes is refused, never
// repaired. The levels below `top` are closed to others' reads, and `top`
// itself, when above `path`, keeps its rights. Nothing is followed: a
// symbolic link at any level is refused. Empty when the user's private files
// may be kept in `path`, otherwise why not, naming the level at fault.
[[nodiscard]] QString PreparePrivatePath(const QString& top, const QString& path);

// A folder of the user's own, under the rule above, held open by its
// descriptor: what is listed and removed in it is reached through the
// descriptor, so that a link put in the place of its name later leads nowhere.
class PrivateFolder {
public:
    // One entry as it is: a link is named, never followed.
    struct Entry {
        QString name;
        mode_t mode;
        uid_t owner;
        // Empty when the entry is a file of this user's own that nobody else
        // may write: only such a file can be one the user's runs wrote.
        // Otherwise why not.
        [[nodiscard]] QString OwnFileFault() const;
    };

    PrivateFolder() = default;
    ~PrivateFolder();
    PrivateFolder(PrivateFolder&& other) noexcept;
    PrivateFolder& operator=(PrivateFolder&& other) noexcept;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // The folder at `path`, or at the entry `name` of this folder, when it is a
    // real folder of this user's own that nobody else may write in; otherwise
    // none, and refusal says why.
    static PrivateFolder Open(const QString& path, QString& refusal);
    PrivateFolder Below(const QString& name, QString& refusal) const;

    bool IsOpen() const { return m_descriptor >= 0; }
    const QString& Path() const { return m_path; }
    // Empty while the folder held is still the user's alone; otherwise why not.
    [[nodiscard]] QString Check() const;
    QList<Entry> Entries() const;
    // True while the name of the folder held below this one still stands for
    // it here, not for whatever may have been put in its place since.
    bool Holds(const PrivateFolder& child) const;
    // Reads the entry as ReadRegularFile reads a file, through the descriptor
    // and only while the folder is still the user's alone.
    [[nodiscard]] std::optional<QByteArray> Read(const QString& name, qint64 bound, QString& refusal) const;
    [[nodiscard]] QString ReadInPieces(const QString& name, qint64 bound, qint64 pieceBytes,
                                       const std::function<void(QByteArrayView)>& take) const;
    // Removes the entry, only while the folder is still the user's alone.
    bool Remove(const QString& name) const;
    // Removes the folder held below this one when it is empty and its name
    // here still stands for it.
    bool RemoveEmpty(const PrivateFolder& child) const;
    // A path that reaches the entry through the descriptor, for a call that
    // takes only a path (a lock file); valid while this folder is held.
    QString Through(const QString& name) const;

private:
    PrivateFolder(int descriptor, QString path);
    static PrivateFolder OpenAt(int at, const QString& name, const QString& path, QString& refusal);

    int m_descriptor = -1;
    QString m_path;
};

// The user id of the process at the other end of a connected local socket.
std::optional<uid_t> PeerUserId(qintptr socketDescriptor);

// True only when the peer is known to run as this process's user.
bool PeerIsThisUser(qintptr socketDescriptor);

} // namespace platform
