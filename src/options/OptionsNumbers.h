#pragma once
// How the Options window reads a number from a text box: the leading number of
// the text, and a whole number from it rounded half to even.

#include <QString>

#include <cstdint>
#include <optional>

namespace OptionsNumbers {

// Leaves out blanks wherever they stand, then reads an optional sign, digits
// with an optional decimal point and an optional exponent, up to the first
// character that cannot continue the number; "&H" and "&O" read hexadecimal
// and octal digits. 0 when the text starts with no number.
double LeadingNumber(const QString& text);

// The leading number rounded to the nearest integer, halves to even; none when
// it lies outside the 32-bit signed range.
std::optional<int32_t> WholeNumber(const QString& text);

} // namespace OptionsNumbers
