#include "LogFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace LogFolder {
namespace {
constexpr qsizetype kLongestName = 260;

bool IsValid(const QString& text, QStringView forbidden)
{
    if (text.isEmpty() || text.size() > kLongestName)
        return false;
    return std::none_of(text.cbegin(), text.cend(),
                        [forbidden](QChar c) { return c.unicode() < 32 || forbidden.contains(c); });
}
} // namespace

bool IsValidFileName(const QString& name) { return IsValid(name, u"\"\\/:*?<>|"); }

bool IsValidPath(const QString& path) { return IsValid(path, u"\"*?<>|"); }

QRegularExpression OwnFileNames(const QString& stamp)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QString shape;
    qsizetype literalStart = 0;
    for (auto it = digits.globalMatch(stamp); it.hasNext();) {
        const QRegularExpressionMatch run = it.next();
        shape += QRegularExpression::escape(stamp.mid(literalStart, run.capturedStart() - literalStart));
        shape += QStringLiteral("\\d+");
        literalStart = run.capturedEnd();
    }
    shape += QRegularExpression::escape(stamp.mid(literalStart));
    return QRegularExpression(QStringLiteral("^%1(?:_\\d{4})?(?:_RX|_TX)?\\.(?:log|xml)$").arg(shape));
}

void ApplySizeLimit(const QString& folder, const QRegularExpression& ownNames, int64_t limit, const QStringList& keep)
{
    const QFileInfoList oldestFirst =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Time | QDir::Reversed);
    const QDateTime now = QDateTime::currentDateTime();
    int64_t total = 0;
    QFileInfoList deletable;
    for (const QFileInfo& file : oldestFirst) {
        if (!ownNames.match(file.fileName()).hasMatch())
            continue;
        total += file.size();
        if (file.lastModified() < now && (file.permissions() & QFileDevice::WriteOwner) &&
            !keep.contains(file.canonicalFilePath()))
            deletable.append(file);
    }
    for (const QFileInfo& file : deletable) {
        if (total <= limit)
            break;
        total -= file.size();
        QFile::remove(file.filePath());
    }
}

} // namespace LogFolder
