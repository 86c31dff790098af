#pragma once
// The text of one error-log record and the recovery copies of the open documents.

#include "ErrorRecordSources.h"
#include "ErrorReport.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace ErrorRecord {

// The record's lines, joined by CR LF, without a line end after the last one.
QString Build(const ErrorReport& report, const QString& loadedPrinter, const QString& txPort, const QDateTime& when);

// Appends the record and a CR LF to the error log, which only a regular file
// can be; empty when it was written, otherwise why not.
[[nodiscard]] QString AppendToLog(const QString& logFile, const QString& record);

// Writes every document's text (UTF-8) and attachments into the recovery
// folder, all under one new GUID; names are made safe and distinct. A copy that
// cannot be written whole is skipped and named on standard error; a folder that
// is a link, or not the user's own, takes none.
void WriteRecoveryCopies(const QString& recoveryFolder, const QList<RecoveryDocument>& documents);

} // namespace ErrorRecord
