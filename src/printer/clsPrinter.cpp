#include "clsPrinter.h"

#include "core/clsRuntimeError.h"

QString clsPrinter::PrinterGUID() const
{
    if (m_printerGuid.isEmpty())
        throw clsRuntimeError(RuntimeError::ObjectRequired, QStringLiteral("clsPrinter"),
                              QStringLiteral("No printer profile is loaded."));
    return m_printerGuid;
}
