#pragma once
// How script numbers and byte lists turn into bytes: the conversions the value
// commands and the parameter readers share.

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace script {

// Numbers meet bytes as unsigned big-endian values of 1 to 4 bytes.
inline constexpr double MaxUnsignedValue = 4294967295.0;

// The fewest bytes (1 to 4) that hold value; -1 from 4294967296 on.
int32_t ByteWidth(double value);

// value big-endian in at least minimumWidth bytes; a negative value counts
// from 2^32. A value that is still negative or needs more than 4 bytes gives a
// null array. Fractions are dropped.
QByteArray GetByteArrayFromDouble(double value, int32_t minimumWidth);
// The same for a minimumWidth of at most 4, into bytes without an allocation:
// the count of bytes written, 0 where the array would be null.
int32_t NumberBytes(double value, int32_t minimumWidth, std::array<char, 4>& bytes);

// The decimal digits of a number's whole part, most significant first; the
// loop counters are the only values that can be negative, and keep their sign.
QByteArray GetReadableStringFromDouble(double value);

// The value of a constant's digits: decimal, or hexadecimal after its "0x".
// Any value above MaxUnsignedValue is returned as one just above it.
double DecimalValue(QByteArrayView digits);
double HexConstantValue(QByteArrayView constant);

// The byte lists: hexadecimal digits in pairs (an odd count makes the first
// digit a byte of its own), binary digits in groups of 8 from the end, octal
// digits in groups of 3 bits from the end. A byte that is not a digit counts 0.
QByteArray HexDigitsToBytes(QByteArrayView digits);
QByteArray BinaryDigitsToBytes(QByteArrayView digits);
QByteArray OctalDigitsToBytes(QByteArrayView digits);
// The same into out, which holds the count of bytes they make: a short list
// needs no allocation.
inline qsizetype HexBytesCount(QByteArrayView digits) { return (digits.size() + 1) / 2; }
inline qsizetype BinaryBytesCount(QByteArrayView digits) { return (digits.size() + 7) / 8; }
void HexDigitsInto(QByteArrayView digits, char* out);
void BinaryDigitsInto(QByteArrayView digits, char* out);

} // namespace script
