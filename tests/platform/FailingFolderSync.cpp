#include "FailingFolderSync.h"

#include <atomic>
#include <cerrno>

#include <dlfcn.h>
#include <sys/stat.h>

namespace {
std::atomic<bool> failing{false};
std::atomic<int> failed{0};
} // namespace

namespace qvtest {

FailingFolderSync::FailingFolderSync()
{
    failed = 0;
    failing = true;
}

FailingFolderSync::~FailingFolderSync() { failing = false; }

int FailingFolderSync::Failed() { return failed; }

} // namespace qvtest

extern "C" int fsync(int descriptor)
{
    static const auto next = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat entry {};
    if (failing && ::fstat(descriptor, &entry) == 0 && S_ISDIR(entry.st_mode)) {
        ++failed;
        errno = EIO;
        return -1;
    }
    return next(descriptor);
}
