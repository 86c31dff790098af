#include "ErrorRecord.h"

#include "GeneralUtilities.h"
#include "SettingsFile.h"
#include "platform/DurableFile.h"
#include "platform/FilePaths.h"
#include "platform/PrivateSocketFolder.h"

#include <QLocale>
#include <QSet>
#include <QStringEncoder>

#include <functional>

namespace ErrorRecord {
namespace {
// Display names and attachment names come from documents and may hold anything:
// a separator or ".." must not lead out of the recovery folder.
QString SafeNamePart(QString name)
{
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    name.replace(QLatin1String(".."), QLatin1String("__"));
    name.remove(QChar(0));
    return name;
}

// Every copy takes a name of its own under the new GUID: whatever already
// stands under that name is no copy of this report's and is left alone. The
// copies are often written because memory ran out: a large text is encoded a
// piece at a time instead of into one more buffer of its size. False when the
// copy is not on the disk whole; failure says why.
bool WriteCopy(const QString& path, const std::function<bool(platform::DurableFile&)>& write, QString& failure)
{
    platform::DurableFile file(path);
    if (file.Open(platform::kPrivateFile) && write(file) && file.CommitNew())
        return true;
    failure = path + QStringLiteral(": ") + file.Reason();
    return false;
}

bool WriteText(platform::DurableFile& file, const QString& text)
{
    constexpr qsizetype kPiece = 64 * 1024;
    // The encoder keeps a surrogate pair together when a piece ends between its halves.
    QStringEncoder encoder(QStringConverter::Utf8);
    for (qsizetype start = 0; start < text.size(); start += kPiece) {
        const QByteArray piece = encoder.encode(QStringView(text).mid(start, kPiece));
        if (file.write(piece) != piece.size())
            return false;
    }
    return true;
}

// Two windows may show the same name; the second copy gets a number instead of
// overwriting the first.
QString DistinctName(QSet<QString>& used, const QString& name)
{
    QString candidate = name;
    for (int n = 2; used.contains(candidate); ++n)
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
    used.insert(candidate);
    return candidate;
}
} // namespace

QString Build(const ErrorReport& report, const QString& loadedPrinter, const QString& txPort, const QDateTime& when)
{
    const QLocale locale;
    QStringList lines;
    lines << QStringLiteral("Time\\Date: ") + locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                 when.time().toString(QStringLiteral("HH:mm:ss"))
          << QStringLiteral("Error Location: ") + report.WhereItHappened
          << QStringLiteral("Class Module: ") + report.ErrorSource;
    if (report.ControlPoint != 0)
        lines << QStringLiteral("Control Point: %1").arg(report.ControlPoint);
    lines << QStringLiteral("Error Number: %1").arg(report.ErrorNumber)
          << QStringLiteral("Error Description: ") + report.ErrorDescription
          << QStringLiteral("Loaded Printer: ") + loadedPrinter << QStringLiteral("TXPort: ") + txPort;
    return lines.join(QStringLiteral("\r\n"));
}

QString AppendToLog(const QString& logFile, const QString& record)
{
    return platform::AppendPrivately(logFile, (record + QStringLiteral("\r\n")).toUtf8());
}

WrittenCopies WriteRecoveryCopies(const QString& top, const QString& folder, const QList<RecoveryDocument>& documents)
{
    WrittenCopies written;
    // The folder is the user's alone: one that is a link, or someone else's, takes nothing.
    written.failure = platform::PreparePrivatePath(platform::SystemPath(top), platform::SystemPath(folder));
    if (!written.failure.isEmpty())
        return written;
    QString prefix = platform::SystemPath(folder);
    mdlGeneral::AddTrailingBackslash(prefix);
    const QString guid = mdlGeneral::GetGUID();
    QSet<QString> used;
    const auto write = [&](const QString& path, const std::function<bool(platform::DurableFile&)>& content) {
        QString failure;
        if (WriteCopy(path, content, failure))
            written.files.append(path);
        else if (written.failure.isEmpty())
            written.failure = failure;
    };
    for (const RecoveryDocument& document : documents) {
        const QString base = prefix + guid + DistinctName(used, SafeNamePart(document.DisplayName));
        write(base + QStringLiteral(".txt"),
              [&](platform::DurableFile& file) { return WriteText(file, document.Text); });
        QSet<QString> usedAttachments;
        for (const RecoveryDocument::Attachment& attachment : document.Attachments)
            write(base + QStringLiteral("(Resources)") + DistinctName(usedAttachments, SafeNamePart(attachment.Name)) +
                      QStringLiteral(".bin"),
                  [&](platform::DurableFile& file) { return file.write(attachment.Data) == attachment.Data.size(); });
    }
    return written;
}

} // namespace ErrorRecord
