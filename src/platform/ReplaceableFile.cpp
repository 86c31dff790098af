#include "ReplaceableFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

// Whether this thread may act on files it does not own as if it owned them.
bool PassesOverOwners()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    return ::syscall(SYS_capget, &header, data) == 0 && (data[0].effective & (1U << CAP_FOWNER)) != 0;
}

} // namespace

bool StickyFolderAllows(mode_t folderMode, uid_t folderOwner, uid_t fileOwner, uid_t caller, bool passesOverOwners)
{
    return (folderMode & S_ISVTX) == 0 || fileOwner == caller || folderOwner == caller || passesOverOwners;
}

int ReplaceRefusal(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return errno;
    struct stat file {};
    if (::lstat(QFile::encodeName(path).constData(), &file) != 0)
        return errno == ENOENT ? 0 : errno;
    struct stat holder {};
    if (::stat(folder.constData(), &holder) != 0)
        return errno;
    return StickyFolderAllows(holder.st_mode, holder.st_uid, file.st_uid, ::geteuid(), PassesOverOwners()) ? 0 : EPERM;
}

} // namespace platform
