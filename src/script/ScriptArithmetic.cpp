#include "script/ScriptArithmetic.h"

#include "script/ScriptValues.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace script {

namespace {

constexpr double kTwoTo32 = 4294967296.0;
constexpr double kSineScale = 100000.0;

// A whole decimal number with an optional fraction, blanks around it allowed.
std::optional<double> DecimalNumber(QStringView text)
{
    text = text.trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    const bool plain =
        !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || c == u'.'; });
    if (!ok || !plain)
        return std::nullopt;
    return value;
}

// The decimal number a range bound begins with, blanks before it skipped; 0 when none.
double LeadingDecimal(QStringView text)
{
    text = text.trimmed();
    qsizetype end = 0;
    while (end < text.size() && text[end].isDigit())
        ++end;
    if (end < text.size() && text[end] == u'.') {
        ++end;
        while (end < text.size() && text[end].isDigit())
            ++end;
    }
    return end == 0 ? 0.0 : DecimalNumber(text.first(end)).value_or(0.0);
}

} // namespace

bool UnsignedToLong(double value, int32_t& pattern)
{
    const double whole = std::nearbyint(value); // the default rounding mode is half to even
    if (!(whole >= 0 && whole < kTwoTo32))
        return false;
    pattern = int32_t(uint32_t(whole));
    return true;
}

double LongToUnsigned(int32_t pattern) { return double(uint32_t(pattern)); }

bool BytesGreater(QByteArrayView a, QByteArrayView b)
{
    if (a.isEmpty() || b.isEmpty())
        return !a.isEmpty();
    const auto isZero = [](char byte) { return byte == 0; };
    const qsizetype common = std::min(a.size(), b.size());
    const QByteArrayView aHigh = a.first(a.size() - common);
    const QByteArrayView bHigh = b.first(b.size() - common);
    if (!std::all_of(aHigh.begin(), aHigh.end(), isZero))
        return true;
    if (!std::all_of(bHigh.begin(), bHigh.end(), isZero))
        return false;
    const QByteArrayView aLow = a.last(common);
    const QByteArrayView bLow = b.last(common);
    return std::lexicographical_compare(bLow.begin(), bLow.end(), aLow.begin(), aLow.end(),
                                        [](char x, char y) { return uint8_t(x) < uint8_t(y); });
}

double DivideRounded(double a, double b) { return std::nearbyint(a / b); }

double ScaledSine(double angle) { return std::floor(std::sin(angle / kSineScale) * kSineScale) + kSineScale; }

double ScaledCosine(double angle) { return std::floor(std::cos(angle / kSineScale) * kSineScale) + kSineScale; }

RangeMatch RangeDecoder(const QString& range, double value)
{
    if (range == u"*")
        return RangeMatch::Yes;
    if (range.isEmpty())
        return RangeMatch::No;
    for (const QStringView item : QStringView(range).split(u',')) {
        const qsizetype dots = item.indexOf(u"..");
        if (dots >= 0) {
            const QStringView rest = item.sliced(dots + 2);
            const double lower = LeadingDecimal(item.first(dots));
            const double upper = LeadingDecimal(rest.first(rest.contains(u"..") ? rest.indexOf(u"..") : rest.size()));
            if (lower <= value && value <= upper)
                return RangeMatch::Yes;
            continue;
        }
        const std::optional<double> number = DecimalNumber(item);
        if (!number)
            return RangeMatch::Malformed;
        if (*number == value)
            return RangeMatch::Yes;
    }
    return RangeMatch::No;
}

bool TextToValue(QByteArrayView text, double& value)
{
    double magnitude = 0;
    double weight = 1;
    bool negative = false;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (c != '0')
                magnitude += (c - '0') * weight;
        } else if (c == '-' && i == 0) {
            negative = true;
            break;
        } else if (c != ' ') {
            break;
        }
        // Past 32 bits every further non-zero digit overflows; the weight stays finite.
        weight = std::min(weight * 10, kTwoTo32 * 10);
    }
    if (negative) {
        if (magnitude > 2147483648.0)
            return false;
        // A minus sign with no magnitude is plain 0.
        value = magnitude == 0 ? 0 : kTwoTo32 - magnitude;
        return true;
    }
    value = magnitude;
    return magnitude <= MaxUnsignedValue;
}

QByteArray DecimalText(double number, bool signedForm)
{
    if (signedForm && number > 2147483647.0)
        return '-' + GetReadableStringFromDouble(kTwoTo32 - number);
    return GetReadableStringFromDouble(number);
}

} // namespace script
