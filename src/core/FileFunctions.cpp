#include "FileFunctions.h"

#include "RaisedError.h"
#include "SettingsFile.h"
#include "mdlError.h"
#include "platform/CodePage1252.h"
#include "platform/FilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace mdlFileFunctions {
namespace {
constexpr qint64 kLargestSize = std::numeric_limits<int32_t>::max();

RaisedError FileFailure(int32_t number, const QString& description)
{
    return RaisedError(number, QStringLiteral("mdlFileFunctions"), description);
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

} // namespace mdlFileFunctions
