#pragma once
// Reads printer description files (".qpd") into their record, checking every
// length and count against the bytes the file holds.

#include "printer/PrinterDescriptionRecord.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace PrinterDescriptionFile {

// Results of reading a description file.
enum : int32_t {
    DescriptionLoaded = 0,
    // Too short, wrong magic, or a record that is damaged or does not fit the file.
    NotADescriptionFile = 1,
    // A format version other than 1 to 3.
    NewerFormatVersion = 2,
    // No ordinary visible file of that name (or an empty name).
    DescriptionFileMissing = 3,
};

// The three characters every description file starts with.
inline constexpr char Magic[] = "QPD";
// The largest description file read: a profile's commands and pictures.
inline constexpr qint64 LargestFile = qint64(64) << 20;

// Reads the named file into record; record is complete only with DescriptionLoaded.
[[nodiscard]] int32_t ReadPrinterDescriptionFile(const QString& fileName, PrinterDescriptionRecord& record);

// Reads the bytes of a whole description file into record; the results as above
// without DescriptionFileMissing.
int32_t ParsePrinterDescription(const QByteArray& file, PrinterDescriptionRecord& record);

// The message that tells the user a file was skipped with that result (file
// name without its folder); empty for the results that skip nothing.
QString DescriptionRejectionMessage(int32_t result, const QString& fileName);

} // namespace PrinterDescriptionFile
