#pragma once
// The current printer profile.

#include <QString>

class clsPrinter {
public:
    // The profile's GUID; raises clsRuntimeError when no profile is loaded.
    QString PrinterGUID() const;
    void setPrinterGUID(const QString& guid) { m_printerGuid = guid; }
    // The printer answers on a parallel port too.
    bool HasBiDirectionalParallel() const { return m_hasBiDirectionalParallel; }
    void setHasBiDirectionalParallel(bool has) { m_hasBiDirectionalParallel = has; }

private:
    QString m_printerGuid;
    bool m_hasBiDirectionalParallel = false;
};
