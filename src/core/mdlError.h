#pragma once
// The program-wide error handler: error log, recovery copies and the user's choice.

#include "ErrorReport.h"

#include <QString>

#include <cstdint>

namespace mdlError {

// What the handler tells the failing procedure. Both end the failing procedure;
// Abort also cancels the operation that is running (a transfer or a script).
enum HandlerResult : int32_t { ResumeCaller = 0, AbortOperation = 1 };

// Records the failure, writes recovery copies, lets the user choose; does not
// return when the user chooses to save and terminate.
int32_t GlobalErrorHandler(const ErrorReport& report);

// For a catch block at a procedure's boundary:
//   catch (...) { mdlError::ReportCurrentException(QStringLiteral("Main:mnuFile.Click")); }
int32_t ReportCurrentException(const QString& whereItHappened, int32_t controlPoint = 0);

// Runs a procedure's body as its error trap would: a failure goes to the handler
// under the procedure's label and the procedure gives up with the fallback.
template <typename Result, typename Body> Result Trapped(const QString& whereItHappened, Result fallback, Body&& body)
{
    try {
        return body();
    } catch (...) {
        ReportCurrentException(whereItHappened);
        return fallback;
    }
}

template <typename Body> void Trapped(const QString& whereItHappened, Body&& body)
{
    try {
        body();
    } catch (...) {
        ReportCurrentException(whereItHappened);
    }
}

// The system's text of a Windows error number, or "(Unknown Error n)".
QString GetErrorText(int32_t errorCode);

} // namespace mdlError
