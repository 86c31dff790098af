#pragma once
// Small shared procedures of every subsystem: text, numbers, bits, GUID texts,
// file lists, firmware header tags and the system's version texts.

#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace mdlGeneral {

// Text and numbers

// The text without its blanks; tabs and line ends stay.
QString RemoveSpaces(const QString& text);

// A count of bytes or items as the program's messages give it: its digits
// grouped as the default locale groups them.
QString CountText(qint64 count);

// The number at the front of the text, after optional blanks and a sign; 0 when
// the text starts with none. The decimal point is "." whatever the locale.
double LeadingNumber(const QString& text);

// True when the number the text starts with (0 when it starts with none) lies
// between minimum and maximum, both included.
bool IsValueInRange(const QString& value, int32_t minimum, int32_t maximum);

// The timer reading that transfer start times are taken with: seconds since
// midnight, local time.
float Timer();

// "<elapsed> seconds. (<rate> bytes\sec)", in kb\sec from 1024 bytes per second
// and in mb\sec above 1048576; numbers with three decimals in the default locale.
QString GetTransferSpeedText(float startTime, int32_t byteCount, float timerNow = Timer());
// "s.sss seconds. (r.rrr unit\\sec)" for byteCount bytes moved in that many seconds.
QString TransferSpeedText(double seconds, double byteCount);

// The value of a text of binary digits; any character but "1" counts as a 0.
double BinToDec(const QString& digits);

// The low digitCount bits of the value, most significant first. Empty for a
// value of 2^63 or more; the value must otherwise fit 32 bits and digitCount
// lie in 1..31, else the overflow is reported and the result is empty.
QString DecToBin(double value, uint8_t digitCount);

// The text cut at every delimiter into at most partLimit parts (-1: no limit),
// the last part keeping the rest; no parts for an empty text. The upper index
// the callers work with is size() - 1.
QStringList ParseStream(const QString& text, const QString& delimiter, int32_t partLimit);

// The list with the item first and nowhere else, cut to maxCount entries:
// the order of a most-recently-used list.
QStringList PromoteToFront(QStringList list, const QString& item, qsizetype maxCount);

// The number of characters in front of the last occurrence of searched that
// starts at or before the 1-based position start (out of range: the whole text);
// 1 when there is none and when it is at the very front.
int32_t InStrReverse(const QString& text, const QString& searched, int32_t start);

// a / (b / c) rounded half to even; throws RaisedError (overflow) when the
// result does not fit 16 bits or is not a number.
int16_t DivideByRatio(int32_t a, int32_t b, int32_t c);

int32_t MinLong(int32_t a, int32_t b);
int32_t MaxLong(int32_t a, int32_t b);

// Bits of signed 32-bit values; bit 31 is the sign bit

// 2 to the power bit; a bit outside 0..31 is reported and gives 0.
int32_t Power2(int32_t bit);
bool IsBitSet(int32_t value, int32_t bit);
int32_t SetBit(int32_t value, int32_t bit);
int32_t ClearBit(int32_t value, int32_t bit);

// Shifts within 32 bits, the right one arithmetic; counts outside 0..31 give 0.
int32_t ShiftLeftLong(int32_t value, int32_t count);
int32_t ShiftRightLong(int32_t value, int32_t count);

// (a + b) modulo 2^32, never an overflow.
int32_t UnsignedAdd(int32_t a, int32_t b);

// System

// The kernel version, e.g. "6.1.0-18-amd64".
QString GetOSVersionText();
// The distribution's name and version, e.g. "Debian GNU/Linux 12 (bookworm)".
QString WindowsName();

// A new GUID as 32 upper-case hex digits (see the overload).
QString GetGUID();
// The GUID's bytes as they lie in memory on Windows, so that texts from other
// copies and older files compare equal: the first three fields little-endian,
// then the last eight bytes.
QString GetGUID(const QUuid& guid);

// The names of the ordinary, visible files that match the pattern (a folder and
// a wildcard name), as the file system lists them; a single empty name when none.
QStringList GetFileList(const QString& pattern);

// Firmware header tags, kinds 0..5: "tagFILETYPE", "tagFWVERSION", "tagMODEL",
// "tagTARGET", "tagVERSION", "tagARTICLE". The value starts one character after
// the first occurrence of the tag and runs to the next ";"; no value without either.
std::optional<QString> strGetTagData(const QString& header, int32_t tagKind);

} // namespace mdlGeneral
