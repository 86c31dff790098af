#pragma once
// Parameter set files (.pra): the window's working values written as one
// named set, and the sets of a file read back; and the sets of the older
// fixed-table settings files.

#include "ParameterProfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace ParameterSetFile {

// The file of one set: the description and the value of every listed
// parameter, with the program's version and the profile's printer number and
// name; CR LF after every line.
QByteArray Write(const ParameterProfile& profile, const ParameterValueTable& values, const QString& description);

// What a set file holds.
struct Content {
    bool Header = false;
    QString PrinterNumber;
    QString PrinterName;
    QList<SetDefinition> Sets;
};

// Reads a set file. A file that breaks its own structure is refused whole with
// the line and the rule it breaks: a set block before its set count or beyond
// it, a parameter number outside 0 to 255, a value outside 32 bits, a value
// line without "=", a count of value lines the file does not hold, a file
// that ends inside its set section.
struct ReadResult {
    Content File;
    std::optional<QString> Damage;
};
ReadResult Read(const QByteArray& file);

// What the window does with a file it has read.
enum class Verdict { NoHeader, NoSets, OtherPrinter, Load };
Verdict Check(const Content& content, const QString& printerNumber);

// The set of an older fixed-table settings file: the printer name line, then a
// value byte and a byte of the other window for parameters 1 to 256; parameter
// 256 has no place in a set. None unless the file has exactly that size.
std::optional<SetDefinition> ReadOlderFile(const QByteArray& file);

// A save name without ".pra" anywhere in it, in any case, gets ".pra" appended.
QString WithExtension(const QString& fileName);

} // namespace ParameterSetFile
