#include "SessionRecovery.h"

#include "ErrorRecord.h"
#include "GeneralUtilities.h"
#include "platform/DurableFile.h"
#include "platform/PrivateSocketFolder.h"
#include "platform/RegularFile.h"
#include "platform/SessionEndSequence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <sys/stat.h>

namespace SessionRecovery {
namespace {
const QString kRunFolderPrefix = QStringLiteral("Session ");
const QString kMarkName = QStringLiteral("session.lock");
const QString kResourcesMark = QStringLiteral("(Resources)");
const QStringList kCopyPatterns{QStringLiteral("*.txt"), QStringLiteral("*.bin")};
// The writer puts a GUID of 32 hexadecimal digits before every name.
constexpr qsizetype kGuidLength = 32;

// Every entry of the names, links included: a link is named, never followed.
QFileInfoList Entries(const QString& folder, const QStringList& patterns)
{
    return QDir(folder).entryInfoList(patterns, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
}

QStringList CopyFiles(const QString& folder)
{
    return QDir(folder).entryList(kCopyPatterns, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
}

void RemoveFiles(const QString& folder, const QStringList& names)
{
    for (const QString& name : names)
        QFile::remove(folder + QLatin1Char('/') + name);
}

// The temporaries a copy's write leaves when the run is killed in the middle
// of it: once the run's mark is taken over, nobody writes them any more.
void RemoveTemporaries(const QString& folder)
{
    const QRegularExpression temporary(
        QStringLiteral("^[0-9a-fA-F]{%1}.*\\.(txt|bin)%2[A-Za-z0-9]{6}$")
            .arg(kGuidLength)
            .arg(QRegularExpression::escape(QLatin1String(platform::DurableFile::kTemporaryMark))));
    const QDir run(folder);
    for (const QString& name : run.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (temporary.match(name).hasMatch())
            QFile::remove(run.filePath(name));
}

QList<LeftCopy> ReadRunFolder(const QString& folder, QStringList& refusals)
{
    QList<LeftCopy> copies;
    QFileInfoList files;
    for (const QFileInfo& entry : Entries(folder, kCopyPatterns)) {
        if (entry.isSymLink() || !entry.isFile())
            refusals.append(entry.filePath() + QStringLiteral(" is not read: it is no file of its own"));
        else
            files.append(entry);
    }
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        if (!name.endsWith(QStringLiteral(".txt")) || name.size() <= kGuidLength + 4)
            continue;
        const QString base = name.chopped(4);
        LeftCopy copy{base.mid(kGuidLength), file.filePath(), {}};
        const QString resourcePrefix = base + kResourcesMark;
        for (const QFileInfo& other : files) {
            const QString otherName = other.fileName();
            if (otherName.startsWith(resourcePrefix) && otherName.endsWith(QStringLiteral(".bin")))
                copy.resources.append({otherName.mid(resourcePrefix.size()).chopped(4), other.filePath()});
        }
        copies.append(copy);
    }
    return copies;
}

// What a start says of a copy's file that it does not open.
QString FileRefusal(const QString& path, const QString& why) { return path + QStringLiteral(": ") + why; }
QString NoUtf8Refusal(const QString& textFile) { return textFile + QStringLiteral(" is no UTF-8 text"); }

// A FIFO or a device put in a copy's place must not hold up the start.
std::optional<QByteArray> ReadWhole(const QString& path, QString& refusal)
{
    QString why;
    std::optional<QByteArray> bytes = platform::ReadRegularFile(path, kMostCopyBytes, why);
    if (!bytes)
        refusal = FileRefusal(path, why);
    return bytes;
}

// What a check reads of a copy's file at a time.
constexpr qint64 kCheckPieceBytes = qint64(1) << 20;

// Decodes the pieces as they come into one buffer, used again for each, so
// that the check holds no text.
class Utf8Check {
public:
    void Take(QByteArrayView piece)
    {
        const qsizetype needed = m_decoder.requiredSpace(piece.size());
        if (qsizetype(m_decoded.size()) < needed)
            m_decoded.resize(size_t(needed));
        m_decoder.appendToBuffer(m_decoded.data(), piece);
    }
    // A sequence cut off at the end leaves the decoder waiting for the rest of
    // it: a byte that cannot continue it shows it as the error it is.
    bool Valid()
    {
        Take("\n");
        return !m_decoder.hasError();
    }

private:
    QStringDecoder m_decoder{QStringConverter::Utf8};
    std::vector<QChar> m_decoded;
};

bool EntryExists(const QString& path)
{
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}
} // namespace

QString RecoveryFolder(const QString& configurationFolder)
{
    return QDir::cleanPath(configurationFolder) + QStringLiteral("/Recovery");
}

RunCopies::RunCopies(QString configurationFolder) : m_configurationFolder(std::move(configurationFolder)) {}

RunCopies::~RunCopies() = default;

QString RunCopies::Keep(const QList<RecoveryDocument>& documents)
{
    if (m_folder.isEmpty()) {
        if (documents.isEmpty())
            return {};
        const QString folder =
            RecoveryFolder(m_configurationFolder) + QLatin1Char('/') + kRunFolderPrefix + mdlGeneral::GetGUID();
        if (QString refusal = platform::PreparePrivatePath(m_configurationFolder, folder); !refusal.isEmpty())
            return refusal;
        // Unmarked, the folder would look like an ended run's to another start.
        m_mark = platform::ClaimForThisRun(folder + QLatin1Char('/') + kMarkName);
        if (!m_mark) {
            QDir().rmdir(folder);
            return folder + QStringLiteral(" could not be marked as this run's");
        }
        m_folder = folder;
    }
    const QStringList former = CopyFiles(m_folder);
    const ErrorRecord::WrittenCopies written =
        ErrorRecord::WriteRecoveryCopies(m_configurationFolder, m_folder, documents);
    if (!written.failure.isEmpty()) {
        // A part of the work is no copy of it: the former copies are all the next start is to find.
        for (const QString& file : written.files)
            QFile::remove(file);
        return former.isEmpty() ? written.failure
                                : written.failure + QStringLiteral("; the copies kept before stay in ") + m_folder;
    }
    RemoveFiles(m_folder, former);
    return {};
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

LeftCopies::LeftCopies(const QString& configurationFolder)
{
    const QString recoveryFolder = RecoveryFolder(configurationFolder);
    if (!EntryExists(recoveryFolder))
        return;
    if (QString refusal = platform::PreparePrivatePath(configurationFolder, recoveryFolder); !refusal.isEmpty()) {
        m_refusals.append(refusal);
        return;
    }
    const QDir recovery(recoveryFolder);
    for (const QFileInfo& entry : Entries(recoveryFolder, {kRunFolderPrefix + QLatin1Char('*')})) {
        const QString folder = entry.filePath();
        if (QString refusal = platform::PreparePrivatePath(configurationFolder, folder); !refusal.isEmpty()) {
            m_refusals.append(refusal);
            continue;
        }
        std::unique_ptr<QLockFile> mark = platform::ClaimForThisRun(folder + QLatin1Char('/') + kMarkName);
        if (!mark)
            continue;
        RemoveTemporaries(folder);
        const QList<LeftCopy> copies = ReadRunFolder(folder, m_refusals);
        if (copies.isEmpty()) {
            mark.reset();
            recovery.rmdir(entry.fileName());
            continue;
        }
        m_copies.append(copies);
        m_marks.push_back(std::move(mark));
    }
}

LeftCopies::~LeftCopies() = default;

std::optional<RecoveryDocument> LeftCopies::Read(const LeftCopy& copy, QString& refusal)
{
    const std::optional<QByteArray> text = ReadWhole(copy.textFile, refusal);
    if (!text)
        return std::nullopt;
    // Stateless: a sequence cut off at the end is an error too, not a wait for more bytes.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    RecoveryDocument document{copy.name, decoder.decode(*text), {}};
    if (decoder.hasError()) {
        refusal = NoUtf8Refusal(copy.textFile);
        return std::nullopt;
    }
    for (const auto& [name, file] : copy.resources) {
        const std::optional<QByteArray> data = ReadWhole(file, refusal);
        if (!data)
            return std::nullopt;
        document.Attachments.append({name, *data});
    }
    return document;
}

QString LeftCopies::Check(const LeftCopy& copy)
{
    Utf8Check text;
    if (const QString why = platform::ReadRegularFileInPieces(copy.textFile, kMostCopyBytes, kCheckPieceBytes,
                                                              [&text](QByteArrayView piece) { text.Take(piece); });
        !why.isEmpty())
        return FileRefusal(copy.textFile, why);
    if (!text.Valid())
        return NoUtf8Refusal(copy.textFile);
    for (const auto& resource : copy.resources)
        if (const QString why = platform::ReadRegularFileInPieces(resource.second, kMostCopyBytes, kCheckPieceBytes,
                                                                  [](QByteArrayView) {});
            !why.isEmpty())
            return FileRefusal(resource.second, why);
    return {};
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
