// Loaded into the program under test (LD_PRELOAD): a file system that is full,
// or one that makes no second name for a file, without changing the machine.
// QV_FULL_FOLDER: every write to a regular file below this folder fails with
// ENOSPC, as on a disk with no block left.
// QV_REFUSE_LINK: when set, link() and linkat() fail with EPERM, as on a file
// system without hard links.
// QV_SLOW_FOLDER: every fsync() and fdatasync() of a regular file below this
// folder takes half a second, as on a slow disk, whatever signals arrive
// meanwhile.
// QV_HELD_FOLDER: the same syncs below this folder wait ten minutes, as on a
// network or USB disk that stopped answering.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

template <typename Function> Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// True when the descriptor is a regular file below the folder the variable names.
bool Below(int descriptor, const char* variable)
{
    const char* folder = getenv(variable);
    if (folder == nullptr || *folder == '\0')
        return false;
    struct stat entry {};
    if (fstat(descriptor, &entry) != 0 || !S_ISREG(entry.st_mode))
        return false;
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    const size_t prefix = strlen(folder);
    return strncmp(path, folder, prefix) == 0 && (path[prefix] == '/' || path[prefix] == '\0');
}

// True, with errno set, when the descriptor is a regular file below the full folder.
bool DiskFull(int descriptor)
{
    if (!Below(descriptor, "QV_FULL_FOLDER"))
        return false;
    errno = ENOSPC;
    return true;
}

bool LinksRefused()
{
    if (getenv("QV_REFUSE_LINK") == nullptr)
        return false;
    errno = EPERM;
    return true;
}

void Wait(timespec left)
{
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// Takes as long as the disk under the descriptor takes to answer a sync.
void AwaitSync(int descriptor)
{
    if (Below(descriptor, "QV_HELD_FOLDER"))
        Wait({600, 0});
    else if (Below(descriptor, "QV_SLOW_FOLDER"))
        Wait({0, 500'000'000});
}

} // namespace

extern "C" {

ssize_t write(int descriptor, const void* bytes, size_t count)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return count > 0 && DiskFull(descriptor) ? -1 : next(descriptor, bytes, count);
}

ssize_t pwrite64(int descriptor, const void* bytes, size_t count, off64_t offset)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return count > 0 && DiskFull(descriptor) ? -1 : next(descriptor, bytes, count, offset);
}

ssize_t writev(int descriptor, const struct iovec* pieces, int count)
{
    static const auto next = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return count > 0 && DiskFull(descriptor) ? -1 : next(descriptor, pieces, count);
}

int fsync(int descriptor)
{
    static const auto next = Next<int (*)(int)>("fsync");
    AwaitSync(descriptor);
    return next(descriptor);
}

int fdatasync(int descriptor)
{
    static const auto next = Next<int (*)(int)>("fdatasync");
    AwaitSync(descriptor);
    return next(descriptor);
}

int link(const char* from, const char* to)
{
    static const auto next = Next<int (*)(const char*, const char*)>("link");
    return LinksRefused() ? -1 : next(from, to);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return LinksRefused() ? -1 : next(fromFolder, from, toFolder, to, flags);
}
}
