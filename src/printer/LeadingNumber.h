#pragma once
// The decimal number at the start of a text, as people and printers write it:
// optional blanks and sign, digits, "." as the decimal sign, an exponent.

#include <QString>

#include <optional>

namespace printer {

// The number the text begins with; none when it does not begin with one.
std::optional<double> LeadingNumber(const QString& text);
// The same, 0 when the text does not begin with a number.
inline double LeadingValue(const QString& text) { return LeadingNumber(text).value_or(0.0); }
// The number a text begins with as profiles and parameter set files write it:
// "&H" hexadecimal, "&O" octal, else decimal; 0 when it begins with none.
double RadixLeadingValue(const QString& text);
// True when the whole text, blanks aside, is one number.
bool IsWholeNumber(const QString& text);

} // namespace printer
