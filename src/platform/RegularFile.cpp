#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// errno is that of the failed look when the entry could not be looked at.
bool IsRegular(const QString& path, bool& looked)
{
    struct stat entry {};
    looked = ::stat(QFile::encodeName(path).constData(), &entry) == 0;
    return looked && S_ISREG(entry.st_mode);
}

} // namespace

QString LargerThan(qint64 bound)
{
    return bound % (qint64(1) << 20) == 0 ? QStringLiteral("it is larger than %1 MiB").arg(bound >> 20)
                                          : QStringLiteral("it is larger than %1 bytes").arg(bound);
}

RegularFileOpen OpenRegularFile(QFile& file)
{
    bool looked = false;
    if (!IsRegular(file.fileName(), looked))
        return looked ? RegularFileOpen::NotRegular : RegularFileOpen::Failed;
    // Opened without waiting, so that a FIFO swapped in after the look cannot block.
    const int descriptor =
        ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return RegularFileOpen::Failed;
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(descriptor);
        return RegularFileOpen::NotRegular;
    }
    // Reads of a regular file never wait anyway; the flag is only dropped so
    // that the file reads as one opened the ordinary way.
    (void)::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return RegularFileOpen::Failed;
    }
    return RegularFileOpen::Opened;
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 bound, QString& refusal)
{
    errno = 0;
    QFile file(path);
    switch (OpenRegularFile(file)) {
    case RegularFileOpen::NotRegular:
        refusal = QStringLiteral("it is not a regular file");
        return std::nullopt;
    case RegularFileOpen::Failed:
        refusal = QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    case RegularFileOpen::Opened:
        break;
    }
    const auto tooLarge = [&] {
        refusal = LargerThan(bound);
        return std::nullopt;
    };
    if (file.size() > bound)
        return tooLarge();
    // One byte past what the file holds tells whether it grew past the bound.
    QByteArray bytes = file.read(file.size() + 1);
    if (file.error() != QFileDevice::NoError) {
        refusal = file.errorString();
        return std::nullopt;
    }
    if (bytes.size() > bound)
        return tooLarge();
    return bytes;
}

bool IsIrregularFile(const QString& path)
{
    bool looked = false;
    return !IsRegular(path, looked) && looked;
}

} // namespace platform
