#pragma once
// The current printer profile.

#include <QString>

class clsPrinter {
public:
    // The profile's GUID; raises clsRuntimeError when no profile is loaded.
    QString PrinterGUID() const;
    void setPrinterGUID(const QString& guid) { m_printerGuid = guid; }

private:
    QString m_printerGuid;
};
