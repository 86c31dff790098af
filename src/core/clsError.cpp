#include "clsError.h"

#include "ErrorReporter.h"

int32_t clsError::ClassError(const ErrorReport& report) const
{
    return ErrorReporter::Report(report, objGlobals, ErrorReporter::ClassHandler);
}
