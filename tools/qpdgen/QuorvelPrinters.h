#pragma once
// The printer descriptions Quorvel ships: our own models of the Quorvel family
// and the kiosk printer families.

#include "printer/PrinterDescriptionRecord.h"

#include <QList>
#include <QString>

struct ShippedPrinterDescription {
    // File name in the Printers folder.
    QString FileName;
    PrinterDescriptionRecord Record;
};

QList<ShippedPrinterDescription> QuorvelPrinterDescriptions();
