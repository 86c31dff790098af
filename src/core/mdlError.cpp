#include "mdlError.h"

#include "ErrorReporter.h"
#include "clsGlobalObjects.h"
#include "platform/SystemErrors.h"

namespace mdlError {

int32_t GlobalErrorHandler(const ErrorReport& report)
{
    return ErrorReporter::Report(report, Globals(), ErrorReporter::GlobalHandler);
}

int32_t ReportCurrentException(const QString& whereItHappened, int32_t controlPoint)
{
    return GlobalErrorHandler(ErrorReport::FromException(whereItHappened, std::current_exception(), controlPoint));
}

QString GetErrorText(int32_t errorCode)
{
    const QString text = platform::SystemErrorText(errorCode);
    return text.isEmpty() ? QStringLiteral("(Unknown Error %1)").arg(errorCode) : text;
}

} // namespace mdlError
