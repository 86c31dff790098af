#pragma once
// The bytes the fixed-table parameters travel in: the printer's enquiry and
// parameter block, the settings file, the batch export and the script command.

#include "FixedParameterTable.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace FixedParameterFiles {

using Choices = std::array<int16_t, FixedParameterTable::kValueCount + 1>;

// The enquiry that makes the printer send its listed parameter bytes.
inline const QByteArray kEnquiry = QByteArrayLiteral("\x1b\x05\x03");

// ESC "&" 2 (7 for newer firmware), then the first count bytes in number order.
QByteArray ParameterBlock(const FixedParameterTable::Bytes& values, int32_t count, bool newFirmware);
// The same block in the script notation.
QString ScriptCommand(const FixedParameterTable::Bytes& values, int32_t count);

// The settings file: the printer name, CR LF, then a byte and a list choice
// plus one for each of the 256 parameters. A choice of 255, which no list
// holds and the byte cannot carry, is kept as none.
QByteArray SettingsFile(const QString& printerName, const FixedParameterTable::Bytes& values, const Choices& choices);
enum class ReadResult { Read, OtherPrinter, Damaged };
// Fills both arrays only when the file is whole and for this printer.
[[nodiscard]] ReadResult ReadSettingsFile(const QByteArray& file, const QString& printerName,
                                          FixedParameterTable::Bytes& values, Choices& choices);

// The serial or parallel port a stored transmit port names, as "COM" or
// "LPT" and its number: "COM1" of "COM1", "COM1:" or "COM1: (description)",
// the forms the port list and the Port Setup page store; none for any other port.
std::optional<QString> BatchPortName(const QString& transmitPort);
bool IsBatchPort(const QString& transmitPort);
// The batch file's one line; empty when the port is no serial or parallel port.
QByteArray BatchLine(const QString& transmitPort);

} // namespace FixedParameterFiles
