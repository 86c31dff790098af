#pragma once
// The five values every trapped failure is reported with.

#include <QString>

#include <cstdint>
#include <exception>

struct ErrorReport {
    QString WhereItHappened; // "object:procedure"
    int32_t ErrorNumber = 0;
    QString ErrorSource;
    QString ErrorDescription;
    int32_t ControlPoint = 0; // which stage failed; 0 = none

    // The report of an exception caught at a procedure's boundary.
    static ErrorReport FromException(const QString& where, std::exception_ptr failure, int32_t controlPoint = 0);
};
