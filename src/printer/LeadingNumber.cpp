#include "LeadingNumber.h"

#include <QLocale>

namespace printer {
namespace {

// The length of the number at the start of text from position from; 0 for none.
qsizetype NumberLength(const QString& text, qsizetype from)
{
    qsizetype p = from;
    const auto digitAt = [&](qsizetype i) { return i < text.size() && text.at(i).isDigit() && text.at(i) < u'\x80'; };
    if (p < text.size() && (text.at(p) == u'+' || text.at(p) == u'-'))
        ++p;
    const qsizetype digitsStart = p;
    while (digitAt(p))
        ++p;
    bool digits = p > digitsStart;
    if (p < text.size() && text.at(p) == u'.') {
        const qsizetype fraction = ++p;
        while (digitAt(p))
            ++p;
        digits = digits || p > fraction;
        if (!digits)
            return 0;
    }
    if (!digits)
        return 0;
    if (p < text.size() && (text.at(p) == u'e' || text.at(p) == u'E')) {
        qsizetype e = p + 1;
        if (e < text.size() && (text.at(e) == u'+' || text.at(e) == u'-'))
            ++e;
        if (digitAt(e)) {
            while (digitAt(e))
                ++e;
            p = e;
        }
    }
    return p - from;
}

qsizetype SkipBlanks(const QString& text, qsizetype p)
{
    while (p < text.size() && (text.at(p) == u' ' || text.at(p) == u'\t'))
        ++p;
    return p;
}

} // namespace

std::optional<double> LeadingNumber(const QString& text)
{
    const qsizetype start = SkipBlanks(text, 0);
    const qsizetype length = NumberLength(text, start);
    if (length == 0)
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(QStringView(text).mid(start, length), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

double RadixLeadingValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() < 2 || trimmed.at(0) != u'&')
        return LeadingValue(text);
    const QChar radixLetter = trimmed.at(1).toUpper();
    const int radix = radixLetter == u'H' ? 16 : radixLetter == u'O' ? 8 : 0;
    if (radix == 0)
        return 0;
    double value = 0;
    for (qsizetype i = 2; i < trimmed.size(); ++i) {
        const qsizetype digit = QStringView(u"0123456789ABCDEF").indexOf(trimmed.at(i).toUpper());
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + double(digit);
    }
    return value;
}

bool IsWholeNumber(const QString& text)
{
    const qsizetype start = SkipBlanks(text, 0);
    const qsizetype length = NumberLength(text, start);
    return length > 0 && SkipBlanks(text, start + length) == text.size();
}

} // namespace printer
