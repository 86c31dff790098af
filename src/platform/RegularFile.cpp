#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// An entry to open: a path, whose links are followed, or a name in a folder
// held open, which is taken as the folder holds it, a link refused.
struct Named {
    int folder;
    QByteArray name;
    bool followLink;
};

Named Path(const QString& path) { return {AT_FDCWD, QFile::encodeName(path), true}; }
Named InFolder(int folder, const QString& name) { return {folder, QFile::encodeName(name), false}; }

// errno is that of the failed look when the entry could not be looked at.
bool IsRegular(const Named& entry, bool& looked)
{
    struct stat info {};
    looked = ::fstatat(entry.folder, entry.name.constData(), &info, entry.followLink ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
    return looked && S_ISREG(info.st_mode);
}

RegularFileOpen OpenRegular(const Named& entry, QFile& file)
{
    bool looked = false;
    if (!IsRegular(entry, looked))
        return looked ? RegularFileOpen::NotRegular : RegularFileOpen::Failed;
    // Opened without waiting, so that a FIFO swapped in after the look cannot block.
    const int descriptor = ::openat(entry.folder, entry.name.constData(),
                                    O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (entry.followLink ? 0 : O_NOFOLLOW));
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

} // namespace

QString LargerThan(qint64 bound)
{
    return bound % (qint64(1) << 20) == 0 ? QStringLiteral("it is larger than %1 MiB").arg(bound >> 20)
                                          : QStringLiteral("it is larger than %1 bytes").arg(bound);
}

RegularFileOpen OpenRegularFile(QFile& file) { return OpenRegular(Path(file.fileName()), file); }

namespace {
// Opens the entry when it is a regular file of at most `bound` bytes;
// otherwise false, and refusal says why.
bool OpenWithin(const Named& entry, QFile& file, qint64 bound, QString& refusal)
{
    errno = 0;
    switch (OpenRegular(entry, file)) {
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

std::optional<QByteArray> ReadWithin(const Named& entry, qint64 bound, QString& refusal)
{
    QFile file;
    if (!OpenWithin(entry, file, bound, refusal))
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

QString ReadInPiecesWithin(const Named& entry, qint64 bound, qint64 pieceBytes,
                           const std::function<void(QByteArrayView)>& take)
{
    QFile file;
    QString refusal;
    if (!OpenWithin(entry, file, bound, refusal))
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
} // namespace

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 bound, QString& refusal)
{
    return ReadWithin(Path(path), bound, refusal);
}

std::optional<QByteArray> ReadRegularFileAt(int folder, const QString& name, qint64 bound, QString& refusal)
{
    return ReadWithin(InFolder(folder, name), bound, refusal);
}

QString ReadRegularFileInPieces(const QString& path, qint64 bound, qint64 pieceBytes,
                                const std::function<void(QByteArrayView)>& take)
{
    return ReadInPiecesWithin(Path(path), bound, pieceBytes, take);
}

QString ReadRegularFileInPiecesAt(int folder, const QString& name, qint64 bound, qint64 pieceBytes,
                                  const std::function<void(QByteArrayView)>& take)
{
    return ReadInPiecesWithin(InFolder(folder, name), bound, pieceBytes, take);
}

bool IsIrregularFile(const QString& path)
{
    bool looked = false;
    return !IsRegular(Path(path), looked) && looked;
}

} // namespace platform
