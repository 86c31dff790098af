#include "DamagedFileAside.h"

#include "DurableFile.h"
#include "FilePaths.h"
#include "RegularFile.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Copies kept aside are numbered up to this; past it something else is wrong.
constexpr int kMostKeptCopies = 1000;

// Copies the file's bytes to a new private file under the name, which nobody
// may have taken; errno says why not.
bool CopyPrivately(const QString& path, const QString& aside)
{
    QFile source(path);
    if (OpenRegularFile(source) != RegularFileOpen::Opened)
        return false;
    DurableFile copy(aside);
    if (!copy.Open(kPrivateFile))
        return false;
    constexpr qint64 kPiece = 64 * 1024;
    while (!source.atEnd()) {
        const QByteArray piece = source.read(kPiece);
        if (source.error() != QFileDevice::NoError) {
            errno = EIO;
            return false;
        }
        if (copy.write(piece) != piece.size())
            break;
    }
    if (copy.CommitNew())
        return true;
    errno = copy.Error();
    return false;
}

} // namespace

QString DamagedCopyPath(const QString& path) { return path + QStringLiteral(".damaged"); }

std::optional<QString> KeepDamagedCopy(const QString& path)
{
    const QByteArray from = QFile::encodeName(path);
    // Private before it has its second name: no moment shows it to others.
    if (::chmod(from.constData(), S_IRUSR | S_IWUSR) != 0)
        return std::nullopt;
    // A link is made in one step and never takes a name that is in use, so
    // one copy never replaces another, and no crash loses the file.
    for (int number = 1; number <= kMostKeptCopies; ++number) {
        const QString aside =
            number == 1 ? DamagedCopyPath(path) : DamagedCopyPath(path) + QStringLiteral(".%1").arg(number);
        if (::link(from.constData(), QFile::encodeName(aside).constData()) == 0)
            return aside;
        if (errno != EEXIST && CopyPrivately(path, aside))
            return aside;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> SetDamagedFileAside(const QString& path)
{
    const QString file = FollowedLink(path);
    const std::optional<QString> aside = KeepDamagedCopy(file);
    if (!aside || ::unlink(QFile::encodeName(file).constData()) == 0)
        return aside;
    const int error = errno;
    ::unlink(QFile::encodeName(*aside).constData());
    errno = error;
    return std::nullopt;
}

} // namespace platform
