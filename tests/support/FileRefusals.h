#pragma once
// Files the system refuses to a test, for the superuser too: CI runs the tests
// as root, whom permissions alone do not stop.

#include <QFileDevice>
#include <QString>

#include <csignal>
#include <cstdint>

#include <sys/resource.h>

namespace qvtest {

// For its lifetime the path has these permissions, and they bind this thread
// as they bind an ordinary user: a superuser's capabilities that pass over
// permissions are set aside, also for access() checks, and come back at the
// end with the path's old permissions. Capabilities belong to a thread, so
// the refused access must come from the thread that made the object.
class ClosedPath {
public:
    ClosedPath(const QString& path, QFileDevice::Permissions permissions);
    ~ClosedPath();
    ClosedPath(const ClosedPath&) = delete;
    ClosedPath& operator=(const ClosedPath&) = delete;

    // Empty when the path is closed; otherwise why it could not be closed.
    QString Failure() const { return m_failure; }

private:
    QString m_path;
    QFileDevice::Permissions m_permissionsBefore;
    uint32_t m_effectiveBefore[2] = {};
    int m_secureBitsBefore = -1;
    bool m_setAside = false;
    QString m_failure;
};

// For its lifetime no write of this process takes a regular file past
// `bytes`: the write fails with EFBIG (SIGXFSZ ignored), as on a disk that is
// full, for the superuser too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(int64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_limitBefore{};
    struct sigaction m_signalBefore {};
};

} // namespace qvtest
