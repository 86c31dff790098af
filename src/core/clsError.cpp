#include "clsError.h"

#include "clsErrorReporter.h"

int32_t clsError::ClassError(const clsErrorReport& report) const
{
    return clsErrorReporter::Report(report, objGlobals, clsErrorReporter::ClassHandler);
}
