#pragma once
// One printer found on a port: what a connection to it needs.

#include <QString>

#include <cstdint>

struct clsDetectedPrinter {
    QString strPrinterName;
    QString strPortName;
    QString strGUID;
    QString strBaud;
    QString strDataBits;
    QString strParity;
    int32_t enuInterface = 0;
    // The paper width a printer loop selects for the printer.
    QString strWidth;
};
