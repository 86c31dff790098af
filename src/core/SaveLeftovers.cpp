#include "SaveLeftovers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace SaveLeftovers {

namespace {

// A save writes its whole file within this time; an older temporary file is no save's any more.
constexpr qint64 kQuietSeconds = 60;

// A save's temporary name ends in six random letters and digits, which almost
// always mix kinds; an ending of one kind ("backup", "BACKUP", "202612") is far
// likelier a copy the user made, and is left alone.
bool MixesKinds(QStringView ending)
{
    const auto has = [ending](auto test) { return std::any_of(ending.begin(), ending.end(), test); };
    const int kinds = int(has([](QChar c) { return c.isLower(); })) + int(has([](QChar c) { return c.isUpper(); })) +
                      int(has([](QChar c) { return c.isDigit(); }));
    return kinds > 1;
}

} // namespace

int32_t Remove(const QStringList& savedFiles, const QDateTime& now)
{
    int32_t removed = 0;
    for (const QString& saved : savedFiles) {
        const QFileInfo target(saved);
        const QRegularExpression temporary(QStringLiteral("^") + QRegularExpression::escape(target.fileName()) +
                                           QStringLiteral("\\.[A-Za-z0-9]{6}$"));
        const QFileInfoList entries = target.dir().entryInfoList({target.fileName() + QStringLiteral(".??????")},
                                                                 QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo& entry : entries) {
            if (!temporary.match(entry.fileName()).hasMatch() || !MixesKinds(QStringView(entry.fileName()).right(6)) ||
                entry.lastModified().secsTo(now) < kQuietSeconds)
                continue;
            if (QFile::remove(entry.filePath()))
                ++removed;
        }
    }
    return removed;
}

} // namespace SaveLeftovers
