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

bool IsWholeNumber(const QString& text)
{
    const qsizetype start = SkipBlanks(text, 0);
    const qsizetype length = NumberLength(text, start);
    return length > 0 && SkipBlanks(text, start + length) == text.size();
}

} // namespace printer
