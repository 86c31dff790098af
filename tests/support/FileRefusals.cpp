#include "FileRefusals.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <linux/capability.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qvtest {
namespace {

// The capabilities that let a process past a file's permissions.
constexpr uint32_t kPastPermissions = (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH);
// The overflow user and group, which own nothing on the system.
constexpr uid_t kNobody = 65534;

struct Capabilities {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

bool Read(Capabilities& capabilities) { return ::syscall(SYS_capget, &capabilities.header, capabilities.data) == 0; }

bool Write(Capabilities& capabilities) { return ::syscall(SYS_capset, &capabilities.header, capabilities.data) == 0; }

QString SystemReason(const char* step)
{
    return QStringLiteral("%1 failed: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

WithoutCapabilities::WithoutCapabilities(uint32_t setAside)
{
    Capabilities capabilities;
    if (!Read(capabilities)) {
        m_failure = SystemReason("capget");
        return;
    }
    if ((capabilities.data[0].effective & setAside) == 0)
        return;
    // access() gives a process whose real user is root all its permitted
    // capabilities back, unless it is told to leave them as they are.
    m_secureBitsBefore = ::prctl(PR_GET_SECUREBITS);
    if (m_secureBitsBefore < 0 ||
        ::prctl(PR_SET_SECUREBITS, m_secureBitsBefore | SECBIT_NO_SETUID_FIXUP, 0, 0, 0) != 0) {
        m_failure = SystemReason("setting the secure bits");
        m_secureBitsBefore = -1;
        return;
    }
    for (int word = 0; word < _LINUX_CAPABILITY_U32S_3; ++word)
        m_effectiveBefore[word] = capabilities.data[word].effective;
    capabilities.data[0].effective &= ~setAside;
    if (!Write(capabilities)) {
        m_failure = SystemReason("capset");
        return;
    }
    m_setAside = true;
}

WithoutCapabilities::~WithoutCapabilities()
{
    if (m_setAside) {
        Capabilities capabilities;
        if (Read(capabilities)) {
            for (int word = 0; word < _LINUX_CAPABILITY_U32S_3; ++word)
                capabilities.data[word].effective = m_effectiveBefore[word];
            (void)Write(capabilities);
        }
    }
    if (m_secureBitsBefore >= 0)
        (void)::prctl(PR_SET_SECUREBITS, m_secureBitsBefore, 0, 0, 0);
}

QString GiveToNobody(const QString& path)
{
    if (::geteuid() != 0)
        return QStringLiteral("only root may give a file to another user");
    return ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0 ? QString() : SystemReason("chown");
}

ClosedPath::ClosedPath(const QString& path, QFileDevice::Permissions permissions)
    : m_path(path),
      m_permissionsBefore(QFile::permissions(path)),
      m_setAside(std::in_place, kPastPermissions)
{
    m_failure = m_setAside->Failure();
    if (m_failure.isEmpty() && !QFile::setPermissions(path, permissions))
        m_failure = QStringLiteral("the permissions of %1 could not be set").arg(path);
}

ClosedPath::~ClosedPath()
{
    m_setAside.reset();
    QFile::setPermissions(m_path, m_permissionsBefore);
}

StickyFolderFile::StickyFolderFile(const QString& folder, const QString& name, const QByteArray& bytes)
    : m_path(QDir(folder).filePath(name))
{
    QFile file(m_path);
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 01777) != 0 ||
        !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || ::fchmod(file.handle(), 0666) != 0) {
        m_failure = SystemReason("making the folder and the file");
        return;
    }
    file.close();
    for (const QString& path : {folder, m_path})
        if (m_failure = GiveToNobody(path); !m_failure.isEmpty())
            return;
    m_owners.emplace(1U << CAP_FOWNER);
    m_failure = m_owners->Failure();
}

FileSizeLimit::FileSizeLimit(int64_t bytes)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &m_signalBefore);
    ::getrlimit(RLIMIT_FSIZE, &m_limitBefore);
    rlimit lowered = m_limitBefore;
    lowered.rlim_cur = std::min<rlim_t>(rlim_t(std::max<int64_t>(bytes, 0)), m_limitBefore.rlim_max);
    ::setrlimit(RLIMIT_FSIZE, &lowered);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_limitBefore);
    ::sigaction(SIGXFSZ, &m_signalBefore, nullptr);
}

} // namespace qvtest
