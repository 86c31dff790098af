#include "SaveLeftovers.h"

#include "platform/DurableFile.h"
#include "platform/FilePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace SaveLeftovers {

namespace {

// A save writes its whole file within this time; an older temporary file is no save's any more.
constexpr qint64 kQuietSeconds = 60;

} // namespace

int32_t Remove(const QStringList& savedFiles, const QDateTime& now)
{
    int32_t removed = 0;
    for (const QString& saved : savedFiles) {
        // A save writes beside the file a link names, so its leftovers lie there.
        const QFileInfo target(platform::FollowedLink(saved));
        const QString prefix = platform::DurableFile::TemporaryPrefix(target.filePath());
        // Only a name that no one but a save makes: every other file beside it is someone's.
        const QRegularExpression temporary(QStringLiteral("^") + QRegularExpression::escape(prefix) +
                                           QStringLiteral("[A-Za-z0-9]{6}$"));
        const QFileInfoList entries = target.dir().entryInfoList({prefix + QStringLiteral("??????")},
                                                                 QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo& entry : entries) {
            if (!temporary.match(entry.fileName()).hasMatch() || entry.lastModified().secsTo(now) < kQuietSeconds)
                continue;
            if (QFile::remove(entry.filePath()))
                ++removed;
        }
    }
    return removed;
}

} // namespace SaveLeftovers
