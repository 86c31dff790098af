#include "SessionRecovery.h"

#include "ErrorRecord.h"
#include "GeneralUtilities.h"
#include "SettingsFile.h"
#include "platform/RegularFile.h"
#include "platform/SessionEndSequence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <limits>

namespace SessionRecovery {
namespace {
const QString kRunFolderPrefix = QStringLiteral("Session ");
const QString kMarkName = QStringLiteral("session.lock");
const QString kResourcesMark = QStringLiteral("(Resources)");
// The writer puts a GUID of 32 hexadecimal digits before every name.
constexpr qsizetype kGuidLength = 32;

QStringList CopyFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.txt"), QStringLiteral("*.bin")}, QDir::Files | QDir::Hidden);
}

void RemoveFiles(const QString& folder, const QStringList& names)
{
    for (const QString& name : names)
        QFile::remove(folder + QLatin1Char('/') + name);
}

QList<LeftCopy> ReadRunFolder(const QString& folder)
{
    QList<LeftCopy> copies;
    const QStringList files = CopyFiles(folder);
    for (const QString& file : files) {
        if (!file.endsWith(QStringLiteral(".txt")) || file.size() <= kGuidLength + 4)
            continue;
        const QString base = file.chopped(4);
        LeftCopy copy{base.mid(kGuidLength), folder + QLatin1Char('/') + file, {}};
        const QString resourcePrefix = base + kResourcesMark;
        for (const QString& other : files)
            if (other.startsWith(resourcePrefix) && other.endsWith(QStringLiteral(".bin")))
                copy.resources.append({other.mid(resourcePrefix.size()).chopped(4), folder + QLatin1Char('/') + other});
        copies.append(copy);
    }
    return copies;
}

// A FIFO or a device put in a copy's place must not hold up the start.
std::optional<QByteArray> ReadWhole(const QString& path)
{
    // No document the program holds reaches this size.
    constexpr qint64 kMostCopyBytes = std::numeric_limits<int32_t>::max();
    QString refusal;
    return platform::ReadRegularFile(path, kMostCopyBytes, refusal);
}
} // namespace

RunCopies::RunCopies(QString recoveryFolder) : m_recoveryFolder(std::move(recoveryFolder)) {}

RunCopies::~RunCopies() = default;

void RunCopies::Keep(const QList<RecoveryDocument>& documents)
{
    if (m_folder.isEmpty()) {
        if (documents.isEmpty())
            return;
        const QString folder = m_recoveryFolder + QLatin1Char('/') + kRunFolderPrefix + mdlGeneral::GetGUID();
        try {
            mdlGeneral::CreateFolderPath(folder);
        } catch (...) {
            return;
        }
        m_mark = platform::ClaimForThisRun(folder + QLatin1Char('/') + kMarkName);
        m_folder = folder;
    }
    // The new copies stand before the former ones go: some copy is there at every moment.
    const QStringList former = CopyFiles(m_folder);
    ErrorRecord::WriteRecoveryCopies(m_folder, documents);
    RemoveFiles(m_folder, former);
}

void RunCopies::Discard()
{
    if (m_folder.isEmpty())
        return;
    RemoveFiles(m_folder, CopyFiles(m_folder));
    m_mark.reset();
    QDir().rmdir(m_folder);
    m_folder.clear();
}

LeftCopies::LeftCopies(const QString& recoveryFolder)
{
    const QDir recovery(recoveryFolder);
    for (const QString& run : recovery.entryList({kRunFolderPrefix + QLatin1Char('*')}, QDir::Dirs, QDir::Name)) {
        const QString folder = recovery.filePath(run);
        std::unique_ptr<QLockFile> mark = platform::ClaimForThisRun(folder + QLatin1Char('/') + kMarkName);
        if (!mark)
            continue;
        const QList<LeftCopy> copies = ReadRunFolder(folder);
        if (copies.isEmpty()) {
            mark.reset();
            recovery.rmdir(run);
            continue;
        }
        m_copies.append(copies);
        m_marks.push_back(std::move(mark));
    }
}

LeftCopies::~LeftCopies() = default;

std::optional<RecoveryDocument> LeftCopies::Read(const LeftCopy& copy)
{
    const std::optional<QByteArray> text = ReadWhole(copy.textFile);
    if (!text)
        return std::nullopt;
    RecoveryDocument document{copy.name, QString::fromUtf8(*text), {}};
    for (const auto& [name, file] : copy.resources) {
        const std::optional<QByteArray> data = ReadWhole(file);
        if (!data)
            return std::nullopt;
        document.Attachments.append({name, *data});
    }
    return document;
}

void LeftCopies::Remove(const LeftCopy& copy)
{
    QFile::remove(copy.textFile);
    for (const auto& resource : copy.resources)
        QFile::remove(resource.second);
    const QString folder = QFileInfo(copy.textFile).absolutePath();
    if (!CopyFiles(folder).isEmpty())
        return;
    for (auto& mark : m_marks)
        if (mark && QFileInfo(mark->fileName()).absolutePath() == folder)
            mark.reset();
    QDir().rmdir(folder);
}

} // namespace SessionRecovery
