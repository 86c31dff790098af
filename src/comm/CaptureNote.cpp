#include "CaptureNote.h"

#include "core/GeneralUtilities.h"
#include "platform/DurableFile.h"
#include "platform/PrivateSocketFolder.h"
#include "platform/SessionEndSequence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

namespace {

const QString kNoteEnding = QStringLiteral(".note");
const QString kMarkEnding = QStringLiteral(".lock");
// A path, as the note holds it.
constexpr qint64 kMostNoteBytes = 8192;

QString NotesFolder(const QString& configurationFolder)
{
    return QDir(configurationFolder).filePath(QStringLiteral("Captures"));
}

} // namespace

CaptureNote::CaptureNote(const QString& configurationFolder, const QString& temporary)
{
    const QString folder = NotesFolder(configurationFolder);
    if (!platform::PreparePrivatePath(configurationFolder, folder).isEmpty())
        return;
    const QString base = folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Marked first: a start that finds the note finds it marked as this run's.
    m_mark = platform::ClaimForThisRun(base + kMarkEnding);
    if (!m_mark)
        return;
    platform::DurableFile note(base + kNoteEnding);
    if (note.Replace(QFile::encodeName(temporary), QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        m_note = note.Target();
    else
        m_mark.reset();
}

CaptureNote::~CaptureNote()
{
    if (!m_note.isEmpty())
        QFile::remove(m_note);
}

QStringList CaptureNote::TakeLeftovers(const QString& configurationFolder)
{
    const QString folder = NotesFolder(configurationFolder);
    if (!QFileInfo::exists(folder) || !platform::PreparePrivatePath(configurationFolder, folder).isEmpty())
        return {};
    QStringList leftovers;
    qsizetype refused = 0;
    const QFileInfoList notes =
        QDir(folder).entryInfoList({QLatin1Char('*') + kNoteEnding}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& note : notes) {
        const QString base = folder + QLatin1Char('/') + note.completeBaseName();
        // A note whose run goes on is that run's.
        const std::unique_ptr<QLockFile> mark = platform::ClaimForThisRun(base + kMarkEnding);
        if (!mark)
            continue;
        QFile file(note.filePath());
        const QByteArray named = file.open(QIODevice::ReadOnly) ? file.read(kMostNoteBytes) : QByteArray();
        file.close();
        QFile::remove(note.filePath());
        // No path holds a NUL byte: such a note names nothing this program
        // wrote, and the system is not asked about it.
        if (named.contains('\0')) {
            ++refused;
            continue;
        }
        const QString temporary = QFile::decodeName(named);
        const QFileInfo leftover(temporary);
        if (!temporary.isEmpty() && leftover.isFile() && !leftover.isSymLink())
            leftovers.append(QStringLiteral("A capture was cut short when Quorvel ended during it. What it captured, "
                                            "%1 bytes, is in %2; Quorvel leaves that file as it is: rename it to "
                                            "keep it, or remove it.")
                                 .arg(QString::number(leftover.size()), QDir::toNativeSeparators(leftover.filePath())));
    }
    if (refused > 0)
        leftovers.append(QStringLiteral("Quorvel removed %1 in %2 that named no file: a file name cannot hold a NUL "
                                        "byte.")
                             .arg(refused == 1 ? QStringLiteral("a capture note")
                                               : mdlGeneral::CountText(refused) + QStringLiteral(" capture notes"),
                                  QDir::toNativeSeparators(folder)));
    return leftovers;
}
