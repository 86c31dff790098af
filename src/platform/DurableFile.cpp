#include "DurableFile.h"

#include "FilePaths.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// The mode a new file is given, as the open of any other program gives it.
mode_t NewFileMode()
{
    static const mode_t mode = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mode_t(0666) & ~mask;
    }();
    return mode;
}

mode_t ModeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH}};
    for (const auto& [permission, bit] : bits)
        if (permissions.testFlag(permission))
            mode |= bit;
    return mode;
}

// The letters mkostemp puts in place of "XXXXXX".
constexpr qsizetype kUniqueLetters = 6;

// Done once the file is replaced, so its outcome changes nothing: a rename the
// folder never recorded leaves the old file under the name after a power cut,
// and either is whole.
void SyncFolder(const QByteArray& path)
{
    const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

// Gives the temporary the name only when nobody has taken it.
bool PutInPlace(const QByteArray& temporary, const QByteArray& target)
{
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system that cannot rename so still makes a second name only when it is free.
    if (errno != EINVAL || ::link(temporary.constData(), target.constData()) != 0)
        return false;
    ::unlink(temporary.constData());
    return true;
}

} // namespace

QString DurableFile::TemporaryPrefix(const QString& fileName)
{
    constexpr qsizetype kRoom = NAME_MAX - qsizetype(sizeof kTemporaryMark - 1) - kUniqueLetters;
    QString name = QFileInfo(fileName).fileName();
    while (QFile::encodeName(name).size() > kRoom)
        name.chop(name.size() > 1 && name.back().isLowSurrogate() ? 2 : 1);
    return name + QLatin1String(kTemporaryMark);
}

DurableFile::DurableFile(const QString& fileName, FailedCommit failedCommit)
    : m_target(FollowedLink(fileName)),
      m_failedCommit(failedCommit)
{
}

DurableFile::~DurableFile() { Discard(); }

bool DurableFile::Open() { return Start(int(NewFileMode()), true); }

bool DurableFile::Open(QFileDevice::Permissions permissions) { return Start(int(ModeOf(permissions)), false); }

bool DurableFile::OpenKeepingPermissions(QFileDevice::Permissions newFile) { return Start(int(ModeOf(newFile)), true); }

bool DurableFile::Start(int mode, bool keepExisting)
{
    Discard();
    m_error = 0;
    m_written = 0;
    m_reason.clear();
    m_left.clear();
    const QByteArray target = QFile::encodeName(m_target);
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0) {
        // A folder, a FIFO or a device is no file that a save may replace.
        if (!S_ISREG(existing.st_mode))
            return Fail(EACCES, QStringLiteral("it is not a regular file"));
        if (keepExisting)
            mode = int(existing.st_mode & 07777);
    } else if (errno != ENOENT) {
        return Fail(errno);
    }
    m_temporary = QFile::encodeName(QFileInfo(m_target).absolutePath() + QLatin1Char('/') + TemporaryPrefix(m_target)) +
                  QByteArray(kUniqueLetters, 'X');
    m_descriptor = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_descriptor < 0) {
        m_temporary.clear();
        return Fail(errno);
    }
    if (::fchmod(m_descriptor, mode_t(mode)) != 0)
        return Fail(errno);
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool DurableFile::Commit() { return Finish(true); }

bool DurableFile::CommitNew() { return Finish(false); }

bool DurableFile::CommitWritten()
{
    // A failure other than a write's has closed the temporary, and Finish says so.
    if (m_descriptor >= 0)
        Record(0, QString());
    return Finish(true);
}

bool DurableFile::Finish(bool replace)
{
    if (m_descriptor < 0)
        return m_error == 0 ? Fail(EBADF) : false;
    if (!TakePlace(replace)) {
        if (m_failedCommit == FailedCommit::LeaveTemporary)
            m_left = QFile::decodeName(std::exchange(m_temporary, QByteArray()));
        Discard();
        return false;
    }
    m_temporary.clear();
    QIODevice::close();
    SyncFolder(QFile::encodeName(QFileInfo(m_target).absolutePath()));
    return true;
}

bool DurableFile::TakePlace(bool replace)
{
    // A write that failed has recorded why.
    if (m_error != 0)
        return false;
    const auto failed = [this](int error) {
        Record(error);
        return false;
    };
    if (::fsync(m_descriptor) != 0)
        return failed(errno);
    if (::close(std::exchange(m_descriptor, -1)) != 0)
        return failed(errno);
    if (!(replace ? ::rename(m_temporary.constData(), QFile::encodeName(m_target).constData()) == 0
                  : PutInPlace(m_temporary, QFile::encodeName(m_target))))
        return failed(errno);
    return true;
}

bool DurableFile::Replace(const QByteArray& bytes) { return Open() && write(bytes) == bytes.size() && Commit(); }

bool DurableFile::Replace(const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    return Open(permissions) && write(bytes) == bytes.size() && Commit();
}

qint64 DurableFile::readData(char*, qint64) { return -1; }

qint64 DurableFile::writeData(const char* data, qint64 size)
{
    if (m_descriptor < 0 || m_error != 0)
        return -1;
    qint64 written = 0;
    while (written < size) {
        const ssize_t step = ::write(m_descriptor, data + written, size_t(size - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            // A write that takes nothing and names no reason leaves the disk full all the same.
            Record(step < 0 ? errno : ENOSPC);
            return -1;
        }
        written += step;
        m_written += step;
    }
    return written;
}

bool DurableFile::Fail(int error)
{
    Record(error);
    Discard();
    return false;
}

bool DurableFile::Fail(int error, const QString& reason)
{
    Record(error, reason);
    Discard();
    return false;
}

void DurableFile::Record(int error) { Record(error, QString::fromLocal8Bit(std::strerror(error))); }

void DurableFile::Record(int error, const QString& reason)
{
    m_error = error;
    m_reason = reason;
    setErrorString(reason);
}

void DurableFile::Discard()
{
    if (m_descriptor >= 0)
        ::close(std::exchange(m_descriptor, -1));
    if (!m_temporary.isEmpty())
        ::unlink(std::exchange(m_temporary, QByteArray()).constData());
    if (isOpen())
        QIODevice::close();
}

} // namespace platform
