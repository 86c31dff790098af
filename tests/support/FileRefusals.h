#pragma once
// Files the system refuses to a test, for the superuser too: CI runs the tests
// as root, whom permissions alone do not stop.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <csignal>
#include <cstdint>
#include <optional>

#include <sys/resource.h>

namespace qvtest {

// For its lifetime this thread's effective set lacks the capabilities (bits
// 1U << CAP_..., of the first word) as an ordinary user's does, also for
// access() checks; they come back at the end. Capabilities belong to a
// thread, so what they would have passed must be asked from the thread that
// made the object.
class WithoutCapabilities {
public:
    explicit WithoutCapabilities(uint32_t capabilities);
    ~WithoutCapabilities();
    WithoutCapabilities(const WithoutCapabilities&) = delete;
    WithoutCapabilities& operator=(const WithoutCapabilities&) = delete;

    // Empty when they are set aside or were never held; otherwise why not.
    QString Failure() const { return m_failure; }

private:
    uint32_t m_effectiveBefore[2] = {};
    int m_secureBitsBefore = -1;
    bool m_setAside = false;
    QString m_failure;
};

// Gives the path to the overflow user, who owns nothing on the system (only
// root may); empty when done, otherwise why not.
QString GiveToNobody(const QString& path);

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
    std::optional<WithoutCapabilities> m_setAside;
    QString m_failure;
};

// Another user's file, writable by anybody, in another user's folder with the
// sticky bit, as files lie in the system's temporary folder: a file this user
// may write but never replace, since the sticky bit lets only an owner remove
// or replace it. For its lifetime this thread may not pass over owners
// (CAP_FOWNER), so that the rule binds root too.
class StickyFolderFile {
public:
    // Makes the folder `folder` holding `name` with these bytes.
    StickyFolderFile(const QString& folder, const QString& name, const QByteArray& bytes);

    QString Path() const { return m_path; }
    // Empty when the file is made; otherwise why it could not be.
    QString Failure() const { return m_failure; }

private:
    QString m_path;
    std::optional<WithoutCapabilities> m_owners;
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
