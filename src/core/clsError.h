#pragma once
// The error object: the global error handler for classes that report through
// their own object, reaching the program only through objGlobals when it is set.

#include "ErrorReport.h"

#include <cstdint>

class clsGlobalObjects;

class clsError {
public:
    // Not owned; may stay unset, and the record then shows both fallback texts.
    clsGlobalObjects* objGlobals = nullptr;

    // 0 or 1 for the error tail; does not return when the program ends.
    int32_t ClassError(const ErrorReport& report) const;
};
