#pragma once
// Checks that keep the copy-to-copy sockets and the user's private files to
// their own user: private folders, and the credentials of the peer on each
// connection.

#include <QString>
#include <QtGlobal>

#include <optional>
#include <sys/types.h>

namespace platform {

// Creates the folder (one level) readable by its user only, or takes an existing
// one when it is a real folder owned by this user, tightening its rights to 0700.
// False when the folder cannot be made private: nothing may then be kept in it.
bool PreparePrivateFolder(const QString& path);

// The same rule for every level from `top` down to `path` (a folder at or
// below `top`): each missing level is made, and each level must be a real
// folder of this user's own; the levels below `top` are closed to others, and
// `top` itself, when above `path`, keeps its rights but must not be open to
// others' writes. Nothing is followed: a symbolic link at any level is
// refused. Empty when the user's private files may be kept in `path`,
// otherwise why not, naming the level at fault.
[[nodiscard]] QString PreparePrivatePath(const QString& top, const QString& path);

// The user id of the process at the other end of a connected local socket.
std::optional<uid_t> PeerUserId(qintptr socketDescriptor);

// True only when the peer is known to run as this process's user.
bool PeerIsThisUser(qintptr socketDescriptor);

} // namespace platform
