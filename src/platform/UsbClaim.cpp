#include "UsbClaim.h"

#include "PrivateSocketFolder.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {
constexpr const char* kHolder = "USB-MUTEX-";
constexpr const char* kClaim = "CLAIM-USB-MUTEX-";
constexpr const char* kRequest = "CLAIM-USB-EVENT-";
} // namespace

UsbClaim::UsbClaim(QString folder, QString deviceName)
    : m_folder(std::move(folder)),
      m_deviceName(std::move(deviceName))
{
}

UsbClaim::~UsbClaim()
{
    EndClaim();
    Drop(m_holderFd);
}

QString UsbClaim::DefaultFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/Quorvel-usb");
}

QString UsbClaim::PathOf(const char* prefix) const
{
    return m_folder + QLatin1Char('/') + QLatin1String(prefix) + m_deviceName;
}

int UsbClaim::OpenLockFile(const char* prefix)
{
    if (m_folder.isEmpty() || !PreparePrivateFolder(m_folder)) {
        m_lastError = EACCES;
        return -1;
    }
    const int fd =
        ::open(QFile::encodeName(PathOf(prefix)).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        m_lastError = errno;
    return fd;
}

void UsbClaim::Drop(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

UsbClaim::Begin UsbClaim::BeginClaim()
{
    EndClaim();
    m_claimFd = OpenLockFile(kClaim);
    if (m_claimFd < 0)
        return Begin::Failed;
    if (::flock(m_claimFd, LOCK_EX | LOCK_NB) == 0)
        return Begin::Started;
    m_lastError = errno;
    Drop(m_claimFd);
    return m_lastError == EWOULDBLOCK ? Begin::OtherClaimant : Begin::Failed;
}

void UsbClaim::EndClaim() { Drop(m_claimFd); }

bool UsbClaim::TryHold()
{
    if (m_holderFd >= 0)
        return true;
    const int fd = OpenLockFile(kHolder);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        m_lastError = errno;
        ::close(fd);
        return false;
    }
    m_holderFd = fd;
    // A request left by a claimant whose holder died is not meant for the new holder.
    WithdrawRequest();
    return true;
}

void UsbClaim::ReleaseHold()
{
    if (m_holderFd < 0)
        return;
    WithdrawRequest();
    Drop(m_holderFd);
}

bool UsbClaim::RequestRelease()
{
    const int fd = OpenLockFile(kRequest);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void UsbClaim::WithdrawRequest() { ::unlink(QFile::encodeName(PathOf(kRequest)).constData()); }

bool UsbClaim::ReleaseRequested() const { return ::access(QFile::encodeName(PathOf(kRequest)).constData(), F_OK) == 0; }

} // namespace platform
