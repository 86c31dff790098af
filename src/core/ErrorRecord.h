#pragma once
// The text of one error-log record and the recovery copies of the open documents.

#include "ErrorRecordSources.h"
#include "ErrorReport.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace ErrorRecord {

// The record's lines, joined by CR LF, without a line end after the last one.
QString Build(const ErrorReport& report, const QString& loadedPrinter, const QString& txPort, const QDateTime& when);

// Appends the record and a CR LF to the error log, which only a regular file
// can be; empty when it was written, otherwise why not.
[[nodiscard]] QString AppendToLog(const QString& logFile, const QString& record);

// What WriteRecoveryCopies left on the disk, and why not everything.
struct WrittenCopies {
    QStringList files;
    // Empty when every copy is on the disk whole.
    QString failure;
};

// Writes every document's text (UTF-8) and attachments into `folder`, all
// under one new GUID; names are made safe and distinct. A copy that cannot be
// written whole is skipped, and the first failure is given back. The folder,
// and every level from `top` down to it, must be a private folder of the
// user's own (see platform::PreparePrivatePath): otherwise nothing is written.
[[nodiscard]] WrittenCopies WriteRecoveryCopies(const QString& top, const QString& folder,
                                                const QList<RecoveryDocument>& documents);

} // namespace ErrorRecord
