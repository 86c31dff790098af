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

struct NotAskedList {
    QStringList names;
    // Empty, or which lines were left out, and why.
    QString leftOut;
};

// The names in the file; none when it cannot be read, so that every copy is
// named again. A line holding a NUL byte names no file: it is left out, and
// said once for the whole file.
NotAskedList ReadNotAsked(const QString& file)
{
    if (QFileInfo(file).isSymLink())
        return {};
    QString refusal;
    const std::optional<QByteArray> bytes = platform::ReadRegularFile(file, kMostNotAskedBytes, refusal);
    if (!bytes)
        return {};
    NotAskedList list;
    qsizetype broken = 0;
    for (const QByteArray& line : bytes->split('\n')) {
        if (line.contains('\0'))
            ++broken;
        else if (!line.isEmpty())
            list.names.append(QString::fromUtf8(line));
    }
    if (broken > 0)
        list.leftOut = QStringLiteral("%1: %2 of its lines hold a NUL byte and name no copy; they are left out")
                           .arg(file)
                           .arg(broken);
    return list;
}
} // namespace

QString NotAskedFile(const QString& configurationFolder)
{
    return RecoveryFolder(configurationFolder) + QStringLiteral("/not-asked.txt");
}

RecoveryOffer::RecoveryOffer(const QString& configurationFolder, const LeftCopies& left)
    : m_configurationFolder(RuleTop(configurationFolder))
{
    const QString recovery = RecoveryFolder(m_configurationFolder);
    const NotAskedList list = ReadNotAsked(NotAskedFile(m_configurationFolder));
    m_notAskedLeftOut = list.leftOut;
    const QSet<QString> notAsked(list.names.cbegin(), list.names.cend());
    for (const LeftCopy& copy : left.Copies()) {
        if (notAsked.contains(NotAskedName(recovery, copy)))
            continue;
        if (QString refusal = left.Check(copy); refusal.isEmpty()) {
            m_openable.append(copy);
        } else {
            m_refused.append(copy);
            m_refusals.append(refusal);
        }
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
    for (const QString& name : ReadNotAsked(file).names)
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
