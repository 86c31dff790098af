#include "SessionRecovery.h"

#include "ErrorRecord.h"
#include "GeneralUtilities.h"
#include "platform/DurableFile.h"
#include "platform/FilePaths.h"
#include "platform/PrivateSocketFolder.h"
#include "platform/SessionEndSequence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

namespace SessionRecovery {
namespace {
const QString kRecoveryName = QStringLiteral("Recovery");
const QString kRunFolderPrefix = QStringLiteral("Session ");
const QString kMarkName = QStringLiteral("session.lock");
const QString kResourcesMark = QStringLiteral("(Resources)");
const QStringList kCopyPatterns{QStringLiteral("*.txt"), QStringLiteral("*.bin")};
// The writer puts a GUID of 32 hexadecimal digits before every name.
constexpr qsizetype kGuidLength = 32;

bool IsCopyName(const QString& name)
{
    return name.endsWith(QStringLiteral(".txt")) || name.endsWith(QStringLiteral(".bin"));
}

bool HoldsCopies(const platform::PrivateFolder& folder)
{
    const QList<platform::PrivateFolder::Entry> entries = folder.Entries();
    return std::any_of(entries.cbegin(), entries.cend(),
                       [](const auto& entry) { return IsCopyName(entry.name) && S_ISREG(entry.mode); });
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
void RemoveTemporaries(const platform::PrivateFolder& run)
{
    const QRegularExpression temporary(
        QStringLiteral("^[0-9a-fA-F]{%1}.*\\.(txt|bin)%2[A-Za-z0-9]{6}$")
            .arg(kGuidLength)
            .arg(QRegularExpression::escape(QLatin1String(platform::DurableFile::kTemporaryMark))));
    for (const platform::PrivateFolder::Entry& entry : run.Entries())
        if (entry.OwnFileFault().isEmpty() && temporary.match(entry.name).hasMatch())
            run.Remove(entry.name);
}

QList<LeftCopy> ReadRunFolder(const platform::PrivateFolder& run, QStringList& refusals)
{
    const auto pathOf = [&](const QString& name) { return run.Path() + QLatin1Char('/') + name; };
    QList<LeftCopy> copies;
    QStringList files;
    for (const platform::PrivateFolder::Entry& entry : run.Entries()) {
        if (!IsCopyName(entry.name))
            continue;
        if (const QString fault = entry.OwnFileFault(); !fault.isEmpty())
            refusals.append(pathOf(entry.name) + QStringLiteral(" is not read: ") + fault);
        else
            files.append(entry.name);
    }
    for (const QString& name : files) {
        if (!name.endsWith(QStringLiteral(".txt")) || name.size() <= kGuidLength + 4)
            continue;
        const QString base = name.chopped(4);
        LeftCopy copy{base.mid(kGuidLength), pathOf(name), {}};
        const QString resourcePrefix = base + kResourcesMark;
        for (const QString& other : files)
            if (other.startsWith(resourcePrefix) && other.endsWith(QStringLiteral(".bin")))
                copy.resources.append({other.mid(resourcePrefix.size()).chopped(4), pathOf(other)});
        copies.append(copy);
    }
    return copies;
}

// What a start says of a copy that it does not open. The document and the
// reason come first, where a list has room for them; the file at fault follows,
// named as the recovery folder holds it, for whoever looks for it there.
QString CopyRefusal(const LeftCopy& copy, const QString& file, const QString& why)
{
    const QFileInfo path(file);
    return QStringLiteral("%1: %2 (%3/%4)").arg(copy.name, why, QFileInfo(path.path()).fileName(), path.fileName());
}

const QString kNoUtf8 = QStringLiteral("it is no UTF-8 text");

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

QString RuleTop(const QString& configurationFolder)
{
    return platform::FollowedLink(QDir::cleanPath(configurationFolder));
}

QString RecoveryFolder(const QString& configurationFolder)
{
    return QDir::cleanPath(configurationFolder) + QLatin1Char('/') + kRecoveryName;
}

RunCopies::RunCopies(const QString& configurationFolder) : m_configurationFolder(RuleTop(configurationFolder)) {}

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

// A run folder taken over: held open, so that what the answer removes is
// removed where the copies were listed, and marked as this start's.
struct LeftCopies::Run {
    platform::PrivateFolder folder;
    // Reached through the folder's descriptor, so that its removal cannot reach
    // into a folder linked in the run folder's place; released before the folder.
    std::unique_ptr<QLockFile> mark;
};

LeftCopies::LeftCopies(const QString& configurationFolder)
{
    const QString top = RuleTop(configurationFolder);
    if (!EntryExists(RecoveryFolder(top)))
        return;
    QString refusal;
    if (const platform::PrivateFolder configuration = platform::PrivateFolder::Open(top, refusal);
        configuration.IsOpen())
        m_recovery = configuration.Below(kRecoveryName, refusal);
    if (!m_recovery.IsOpen()) {
        m_refusals.append(refusal);
        return;
    }
    for (const platform::PrivateFolder::Entry& entry : m_recovery.Entries()) {
        if (!entry.name.startsWith(kRunFolderPrefix))
            continue;
        auto run = std::make_unique<Run>();
        run->folder = m_recovery.Below(entry.name, refusal);
        if (!run->folder.IsOpen()) {
            m_refusals.append(refusal);
            continue;
        }
        run->mark = platform::ClaimForThisRun(run->folder.Through(kMarkName));
        if (!run->mark)
            continue;
        RemoveTemporaries(run->folder);
        const QList<LeftCopy> copies = ReadRunFolder(run->folder, m_refusals);
        if (copies.isEmpty()) {
            run->mark.reset();
            m_recovery.RemoveEmpty(run->folder);
            continue;
        }
        m_copies.append(copies);
        m_runs.push_back(std::move(run));
    }
}

LeftCopies::~LeftCopies() = default;

auto LeftCopies::RunOf(const LeftCopy& copy) const -> Runs::const_iterator
{
    const QString folder = QFileInfo(copy.textFile).path();
    return std::find_if(m_runs.cbegin(), m_runs.cend(), [&](const auto& run) { return run->folder.Path() == folder; });
}

const platform::PrivateFolder* LeftCopies::HeldFolder(const LeftCopy& copy, QString& refusal) const
{
    const auto run = RunOf(copy);
    if (run == m_runs.cend()) {
        refusal = CopyRefusal(copy, copy.textFile, QStringLiteral("it is no copy this start has listed"));
        return nullptr;
    }
    // Whatever was put in the folder's place since is nothing this start listed.
    if (!m_recovery.Holds((*run)->folder)) {
        refusal = CopyRefusal(copy, copy.textFile,
                              QStringLiteral("the folder it was listed in has been moved or replaced since"));
        return nullptr;
    }
    return &(*run)->folder;
}

std::optional<RecoveryDocument> LeftCopies::Read(const LeftCopy& copy, QString& refusal) const
{
    const platform::PrivateFolder* folder = HeldFolder(copy, refusal);
    if (!folder)
        return std::nullopt;
    const auto readWhole = [&](const QString& file) {
        QString why;
        std::optional<QByteArray> bytes = folder->Read(QFileInfo(file).fileName(), kMostCopyBytes, why);
        if (!bytes)
            refusal = CopyRefusal(copy, file, why);
        return bytes;
    };
    const std::optional<QByteArray> text = readWhole(copy.textFile);
    if (!text)
        return std::nullopt;
    // Stateless: a sequence cut off at the end is an error too, not a wait for more bytes.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    RecoveryDocument document{copy.name, decoder.decode(*text), {}};
    if (decoder.hasError()) {
        refusal = CopyRefusal(copy, copy.textFile, kNoUtf8);
        return std::nullopt;
    }
    for (const auto& [name, file] : copy.resources) {
        const std::optional<QByteArray> data = readWhole(file);
        if (!data)
            return std::nullopt;
        document.Attachments.append({name, *data});
    }
    return document;
}

QString LeftCopies::Check(const LeftCopy& copy) const
{
    QString refusal;
    const platform::PrivateFolder* folder = HeldFolder(copy, refusal);
    if (!folder)
        return refusal;
    const auto readInPieces = [&](const QString& file, const std::function<void(QByteArrayView)>& take) {
        const QString why = folder->ReadInPieces(QFileInfo(file).fileName(), kMostCopyBytes, kCheckPieceBytes, take);
        return why.isEmpty() ? why : CopyRefusal(copy, file, why);
    };
    Utf8Check text;
    if (refusal = readInPieces(copy.textFile, [&text](QByteArrayView piece) { text.Take(piece); }); !refusal.isEmpty())
        return refusal;
    if (!text.Valid())
        return CopyRefusal(copy, copy.textFile, kNoUtf8);
    for (const auto& resource : copy.resources)
        if (refusal = readInPieces(resource.second, [](QByteArrayView) {}); !refusal.isEmpty())
            return refusal;
    return {};
}

void LeftCopies::Remove(const LeftCopy& copy)
{
    const auto run = RunOf(copy);
    if (run == m_runs.cend())
        return;
    const platform::PrivateFolder& folder = (*run)->folder;
    folder.Remove(QFileInfo(copy.textFile).fileName());
    for (const auto& resource : copy.resources)
        folder.Remove(QFileInfo(resource.second).fileName());
    if (HoldsCopies(folder))
        return;
    (*run)->mark.reset();
    m_recovery.RemoveEmpty(folder);
    m_runs.erase(run);
}

} // namespace SessionRecovery
