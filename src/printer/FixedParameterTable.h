#pragma once
// The parameters of the older kiosk printers whose set is fixed in the program
// rather than described by the printer profile: their numbers, names, how each
// is edited, the value lists, the bit meanings, ranges and defaults.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace FixedParameterTable {

// The family whose parameters the table holds.
inline constexpr int32_t kFamily = 4;
// Listed parameters for firmware up to 2.5, and for newer firmware.
inline constexpr int32_t kOldFirmwareCount = 41;
inline constexpr int32_t kNewFirmwareCount = 46;
// Parameter numbers run from 1 to this.
inline constexpr int32_t kValueCount = 256;

// Element n holds the byte of parameter n; element 0 is unused.
using Bytes = std::array<uint8_t, kValueCount + 1>;

enum class Kind { None, List, Bits, Typed };

struct ListEntry {
    QString Text;
    uint8_t Value = 0;
};

// "001 Printer Width": the zero-padded number, a blank and the name.
QString EntryText(int32_t number);
// The entries of the parameter list for the firmware choice, in list order.
QStringList Entries(bool newFirmware);
// The number an entry stands for: its first three characters; 0 for none.
int32_t NumberOf(const QString& entry);

Kind KindOf(int32_t number);
// The value list of a list parameter, in list order; empty for any other.
QList<ListEntry> ValueList(int32_t number);
// The value a list parameter takes while none was chosen.
uint8_t ListDefault(int32_t number);
// What the text box shows for a typed parameter whose byte is not shown.
std::optional<QString> FixedText(int32_t number);

// Whether the bit box stands for a bit of the parameter.
bool BitShown(int32_t number, int32_t bit);
// The caption of a shown bit box in the state given.
QString BitCaption(int32_t number, int32_t bit, bool set);
// The byte the shown boxes make; the hidden bits are 0.
uint8_t ByteFromBits(int32_t number, uint8_t boxes);

// The byte the window starts from; none where the list default decides.
std::optional<uint8_t> LoadDefault(int32_t number);
// The byte "Set One Default" writes; none for a list parameter or an unnamed one.
std::optional<uint8_t> SetOneDefault(int32_t number);

// A typed value's range; bounds may depend on the neighbours' bytes.
struct Range {
    int32_t Minimum = 0;
    int32_t Maximum = 0;
    QString Message;
};
// None for a parameter that takes no typed value.
std::optional<Range> RangeOf(int32_t number, const Bytes& values);

// The baud rate a Baud Rate byte stands for; none for a byte that names no rate this connection takes.
std::optional<int32_t> BaudRateOf(uint8_t value);

} // namespace FixedParameterTable
