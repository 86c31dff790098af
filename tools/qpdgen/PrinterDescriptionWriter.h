#pragma once
// Writes a printer description record in the packed ".qpd" form.

#include "printer/PrinterDescriptionRecord.h"

#include <QByteArray>

// The whole file for the record. Throws std::length_error when a text or test
// slip holds more than the 65535 bytes a Text field can count.
QByteArray WritePrinterDescription(const PrinterDescriptionRecord& record);
