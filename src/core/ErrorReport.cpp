#include "ErrorReport.h"

#include "RaisedError.h"

#include <new>

ErrorReport ErrorReport::FromException(const QString& where, std::exception_ptr failure, int32_t controlPoint)
{
    ErrorReport report{where, RuntimeError::InternalError, QStringLiteral("Quorvel"), QStringLiteral("Internal error"),
                       controlPoint};
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const RaisedError& e) {
        report.ErrorNumber = e.Number();
        report.ErrorSource = e.Source();
        report.ErrorDescription = e.Description();
    } catch (const std::bad_alloc&) {
        report.ErrorNumber = RuntimeError::OutOfMemory;
        report.ErrorDescription = QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        report.ErrorDescription = QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return report;
}
