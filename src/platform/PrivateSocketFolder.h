#pragma once
// Checks that keep the copy-to-copy sockets to their own user: a private
// folder for the sockets and the credentials of the peer on each connection.

#include <QString>
#include <QtGlobal>

#include <optional>
#include <sys/types.h>

namespace platform {

// Creates the folder (one level) readable by its user only, or takes an existing
// one when it is a real folder owned by this user, tightening its rights to 0700.
// False when the folder cannot be made private: nothing may then be kept in it.
bool PreparePrivateFolder(const QString& path);

// The user id of the process at the other end of a connected local socket.
std::optional<uid_t> PeerUserId(qintptr socketDescriptor);

// True only when the peer is known to run as this process's user.
bool PeerIsThisUser(qintptr socketDescriptor);

} // namespace platform
