#pragma once
// The number rules of the arithmetic commands: 32-bit patterns of unsigned
// script numbers, rounded division, scaled sine and cosine, range texts and
// the conversions between numbers and decimal text.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace script {

// The 32-bit pattern of an unsigned number: 2147483648..4294967295 become
// negative. A fraction is rounded half to even first; false for a value that
// has no 32-bit pattern then (below 0, 4294967296 and above).
bool UnsignedToLong(double value, int32_t& pattern);
// The unsigned number a 32-bit pattern stands for.
double LongToUnsigned(int32_t pattern);

// Whether a is greater than b as unsigned big-endian numbers of any length;
// leading zero bytes do not count and no bytes is the smallest value.
bool BytesGreater(QByteArrayView a, QByteArrayView b);

// a / b rounded to the nearest whole number, a half to the even neighbour; b is not 0.
double DivideRounded(double a, double b);

// floor(sin or cos(angle / 100000) * 100000) + 100000: never negative.
double ScaledSine(double angle);
double ScaledCosine(double angle);

enum class RangeMatch { No, Yes, Malformed };
// Whether value matches a range text: "*", or items such as 1..5,7,10..20
// (bounds inclusive). Malformed when the value reaches a single item that is
// not a decimal number; items left of it have been tested.
RangeMatch RangeDecoder(const QString& range, double value);

// The number a text ends with: digits from the end, a space counting as a
// digit position, and a "-" as the text's first byte making it negative (as
// its 32-bit pattern). False when that falls outside 32 bits.
bool TextToValue(QByteArrayView text, double& value);

// number (0..4294967295) as decimal text; with signedForm, numbers above
// 2147483647 are written as the negative values of their 32-bit pattern.
QByteArray DecimalText(double number, bool signedForm);

} // namespace script
