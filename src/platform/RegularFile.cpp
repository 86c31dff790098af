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

namespace {
// Opens the file when it is a regular file of at most `bound` bytes; otherwise
// false, and refusal says why.
bool OpenWithin(QFile& file, qint64 bound, QString& refusal)
{
    errno = 0;
    switch (OpenRegularFile(file)) {
    case RegularFileOpen::NotRegular:
        refusal = QStringLiteral("it is not a regular file");
        return false;
    case RegularFileOpen::Failed:
        refusal = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    case RegularFileOpen::Opened:
        break;
    }
    if (file.size() > bound) {
        refusal = LargerThan(bound);
        return false;
    }
    return true;
}
} // namespace

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 bound, QString& refusal)
{
    QFile file(path);
    if (!OpenWithin(file, bound, refusal))
        return std::nullopt;
    // One byte past what the file holds tells whether it grew past the bound.
    QByteArray bytes = file.read(file.size() + 1);
    if (file.error() != QFileDevice::NoError) {
        refusal = file.errorString();
        return std::nullopt;
    }
    if (bytes.size() > bound) {
        refusal = LargerThan(bound);
        return std::nullopt;
    }
    return bytes;
}

QString ReadRegularFileInPieces(const QString& path, qint64 bound, qint64 pieceBytes,
                                const std::function<void(QByteArrayView)>& take)
{
    QFile file(path);
    QString refusal;
    if (!OpenWithin(file, bound, refusal))
        return refusal;
    QByteArray piece(pieceBytes, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = file.read(piece.data(), pieceBytes);
        if (got < 0)
            return file.errorString();
        if (got == 0)
            return {};
        total += got;
        if (total > bound)
            return LargerThan(bound);
        take(QByteArrayView(piece.constData(), got));
    }
}

bool IsIrregularFile(const QString& path)
{
    bool looked = false;
    return !IsRegular(path, looked) && looked;
}

} // namespace platform
