#include "FileFunctions.h"

#include "RaisedError.h"
#include "SettingsFile.h"
#include "mdlError.h"
#include "platform/CodePage1252.h"
#include "platform/FilePaths.h"
#include "platform/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace mdlFileFunctions {
namespace {
constexpr qint64 kLargestSize = std::numeric_limits<int32_t>::max();

RaisedError FileFailure(int32_t number, const QString& description)
{
    return RaisedError(number, QStringLiteral("mdlFileFunctions"), description);
}
// The Windows number of the failure the last system call reported.
int32_t SystemError(QFileDevice::FileError error)
{
    if (errno != 0)
        return platform::WinErrorFromErrno(errno);
    return error == QFileDevice::ResourceError ? platform::ERROR_DISK_FULL : platform::ERROR_GEN_FAILURE;
}
} // namespace

bool FileExists(const QString& name)
{
    const QFileInfo where(platform::SystemPath(name));
    const QString entry = where.fileName();
    if (!entry.contains(QLatin1Char('*')) && !entry.contains(QLatin1Char('?')))
        return where.exists();
    const auto everyEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    return !QDir(where.path()).entryList({entry}, everyEntry, QDir::Unsorted).isEmpty();
}

QString strGetTextFileData(const QString& fileName, int32_t& length)
{
    if (!FileExists(fileName))
        return QString();
    try {
        if (length < -1)
            throw FileFailure(RuntimeError::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
        QFile file(platform::SystemPath(fileName));
        if (!file.open(QIODevice::ReadOnly))
            throw FileFailure(RuntimeError::PathFileAccessError, file.errorString());
        if (length == -1) {
            if (file.size() > kLargestSize)
                throw FileFailure(RuntimeError::Overflow, QStringLiteral("Overflow"));
            length = static_cast<int32_t>(file.size());
        }
        const QByteArray bytes = file.read(length);
        if (file.error() != QFileDevice::NoError)
            throw FileFailure(RuntimeError::PathFileAccessError, file.errorString());
        return platform::FromCp1252(bytes);
    } catch (...) {
        mdlError::ReportCurrentException(QStringLiteral("File:strGetTextFileData"));
        return QString();
    }
}

QString RemovePath(const QString& fileName)
{
    const qsizetype separator =
        std::max(fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char('/')));
    return fileName.mid(separator + 1);
}

QString ExpandAppPath(const QString& path)
{
    return QString(path).replace(QStringLiteral("%app%"), mdlGeneral::GetSharedDataFolder());
}

int32_t GetFileSizeByName(const QString& fileName)
{
    QFile file(platform::SystemPath(fileName));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestSize)
        return 0;
    return static_cast<int32_t>(file.size());
}

int32_t WriteWholeFile(const QString& fileName, const QByteArray& bytes)
{
    const QString path = platform::SystemPath(fileName);
    if (!QFileInfo(path).absoluteDir().exists())
        return platform::ERROR_PATH_NOT_FOUND;
    errno = 0;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return SystemError(file.error());
    if (file.write(bytes) != bytes.size() || !file.commit())
        return SystemError(file.error());
    return platform::ERROR_SUCCESS;
}

int32_t ReadWholeFile(const QString& fileName, QByteArray& bytes)
{
    errno = 0;
    QFile file(platform::SystemPath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return SystemError(file.error());
    if (file.size() > kLargestSize)
        return platform::ERROR_NOT_ENOUGH_MEMORY;
    QByteArray read = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return SystemError(file.error());
    bytes = std::move(read);
    return platform::ERROR_SUCCESS;
}

} // namespace mdlFileFunctions
