#include "RecoveryOffer.h"

#include "platform/DurableFile.h"
#include "platform/PrivateSocketFolder.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace SessionRecovery {
namespace {
// Room for tens of thousands of names: the file is read whole at every start.
constexpr qint64 kMostNotAskedBytes = qint64(4) << 20;

// A copy as the file of those set aside names it.
QString NotAskedName(const QString& recoveryFolder, const LeftCopy& copy)
{
    return QDir(recoveryFolder).relativeFilePath(copy.textFile);
}

// The names in the file; none when it cannot be read, so that every copy is named again.
QStringList NotAskedNames(const QString& file)
{
    if (QFileInfo(file).isSymLink())
        return {};
    QString refusal;
    const std::optional<QByteArray> bytes = platform::ReadRegularFile(file, kMostNotAskedBytes, refusal);
    return bytes ? QString::fromUtf8(*bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}
} // namespace

QString NotAskedFile(const QString& configurationFolder)
{
    return RecoveryFolder(configurationFolder) + QStringLiteral("/not-asked.txt");
}

RecoveryOffer::RecoveryOffer(const QString& configurationFolder, const LeftCopies& left)
    : m_configurationFolder(configurationFolder)
{
    const QString recovery = RecoveryFolder(configurationFolder);
    const QStringList names = NotAskedNames(NotAskedFile(configurationFolder));
    const QSet<QString> notAsked(names.cbegin(), names.cend());
    for (const LeftCopy& copy : left.Copies()) {
        if (notAsked.contains(NotAskedName(recovery, copy)))
            continue;
        QString refusal = LeftCopies::Check(copy);
        if (refusal.isEmpty()) {
            m_openable.append(copy);
            continue;
        }
        m_refused.append(copy);
        // The folder is named once where the copies are listed.
        if (refusal.startsWith(recovery + QLatin1Char('/')))
            refusal.remove(0, recovery.size() + 1);
        m_refusals.append(refusal);
    }
}

QString RecoveryOffer::StopAsking() const
{
    const QString recovery = RecoveryFolder(m_configurationFolder);
    if (QString refusal = platform::PreparePrivatePath(m_configurationFolder, recovery); !refusal.isEmpty())
        return refusal;
    const QString file = NotAskedFile(m_configurationFolder);
    if (QFileInfo(file).isSymLink())
        return file + QStringLiteral(" is not written: it is no file of its own");
    // Names of copies that have gone since go with them.
    QStringList names;
    for (const QString& name : NotAskedNames(file))
        if (const QFileInfo entry(recovery + QLatin1Char('/') + name); entry.exists() || entry.isSymLink())
            names.append(name);
    for (const LeftCopy& copy : m_refused)
        names.append(NotAskedName(recovery, copy));
    names.removeDuplicates();
    const QByteArray bytes = names.join(QLatin1Char('\n')).toUtf8() + '\n';
    if (bytes.size() > kMostNotAskedBytes)
        return file + QStringLiteral(" is not written: ") + platform::LargerThan(kMostNotAskedBytes);
    platform::DurableFile notAsked(file);
    if (!notAsked.Replace(bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return file + QStringLiteral(": ") + notAsked.Reason();
    return {};
}

} // namespace SessionRecovery
