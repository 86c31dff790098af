#include "options/OptionsNumbers.h"

#include <cmath>
#include <limits>

namespace OptionsNumbers {

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The end of the run of digits that starts at position.
qsizetype SkipDigits(const QString& text, qsizetype position)
{
    while (position < text.size() && IsDigit(text[position]))
        ++position;
    return position;
}

// A hexadecimal digit's value; -1 for any other character.
int DigitValue(QChar c)
{
    if (IsDigit(c))
        return c.unicode() - u'0';
    const char16_t lower = c.toLower().unicode();
    return lower >= u'a' && lower <= u'f' ? lower - u'a' + 10 : -1;
}

// The value of the digits of that radix at the start of the text; 0 when there are none.
double RadixNumber(QStringView text, int radix)
{
    double value = 0;
    for (const QChar c : text) {
        const int digit = DigitValue(c);
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
    }
    return value;
}

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

} // namespace

double LeadingNumber(const QString& typed)
{
    QString text = typed;
    text.removeIf(IsBlank);
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        return RadixNumber(QStringView(text).mid(2), 16);
    if (text.startsWith(QLatin1String("&O"), Qt::CaseInsensitive))
        return RadixNumber(QStringView(text).mid(2), 8);
    const qsizetype start = 0;
    qsizetype end = start;
    if (end < text.size() && (text[end] == QLatin1Char('+') || text[end] == QLatin1Char('-')))
        ++end;
    const qsizetype mantissa = end;
    end = SkipDigits(text, end);
    bool digits = end > mantissa;
    const bool negative = end > start && text[start] == QLatin1Char('-');
    if (end < text.size() && text[end] == QLatin1Char('.')) {
        const qsizetype fraction = end + 1;
        const qsizetype fractionEnd = SkipDigits(text, fraction);
        if (digits || fractionEnd > fraction) {
            end = fractionEnd;
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // An exponent counts only when digits follow its letter and sign.
    bool smallExponent = false;
    if (end < text.size() && (text[end] == QLatin1Char('e') || text[end] == QLatin1Char('E'))) {
        qsizetype exponent = end + 1;
        smallExponent = exponent < text.size() && text[exponent] == QLatin1Char('-');
        if (exponent < text.size() && (text[exponent] == QLatin1Char('+') || text[exponent] == QLatin1Char('-')))
            ++exponent;
        const qsizetype exponentEnd = SkipDigits(text, exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
        else
            smallExponent = false;
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    if (ok)
        return value;
    // A well-formed number fails to convert only when it is out of range.
    if (smallExponent)
        return 0.0;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

std::optional<int32_t> WholeNumber(const QString& text)
{
    const double rounded = std::nearbyint(LeadingNumber(text)); // the default mode rounds halves to even
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<int32_t>::min()) ||
        rounded > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return int32_t(rounded);
}

} // namespace OptionsNumbers
