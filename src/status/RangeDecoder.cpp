#include "RangeDecoder.h"

#include "printer/LeadingNumber.h"

#include <QStringList>

namespace {

QString WidthRange(int32_t bits)
{
    switch (bits) {
    case 8:
        return QStringLiteral("0..255");
    case 16:
        return QStringLiteral("0..65535");
    case 32:
        return QStringLiteral("0..2147483647");
    default:
        return {};
    }
}

bool ElementAllows(const QString& element, double value)
{
    const qsizetype dots = element.indexOf(QStringLiteral(".."));
    if (dots >= 0) {
        const double low = printer::RadixLeadingValue(element.left(dots));
        const double high = printer::RadixLeadingValue(element.mid(dots + 2));
        return low <= value && value <= high;
    }
    // A single value that is no number allows nothing.
    const auto single = printer::LeadingNumber(element);
    return single && *single == value;
}

} // namespace

bool RangeDecoder(const QString& rangeText, double value, int32_t bits, bool enforceLimits)
{
    if (rangeText == QStringLiteral("*"))
        return true;
    const QString list = enforceLimits ? rangeText : WidthRange(bits);
    if (list.isEmpty())
        return false;
    const QStringList elements = list.split(QLatin1Char(','));
    return std::any_of(elements.cbegin(), elements.cend(),
                       [value](const QString& element) { return ElementAllows(element, value); });
}
