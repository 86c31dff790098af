#include "LogicalCompare.h"

namespace mdlGeneral {
namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The digit run that starts at position, without its leading zeros; position
// moves past the run. Runs of any length compare without overflow this way.
QStringView TakeDigitRun(QStringView text, qsizetype& position)
{
    const qsizetype start = position;
    while (position < text.size() && IsDigit(text[position]))
        ++position;
    qsizetype significant = start;
    while (significant < position - 1 && text[significant] == u'0')
        ++significant;
    return text.mid(significant, position - significant);
}

int Sign(qsizetype value) { return (value > 0) - (value < 0); }

} // namespace

int CompareLogical(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const QStringView x = TakeDigitRun(a, i);
            const QStringView y = TakeDigitRun(b, j);
            if (x.size() != y.size())
                return Sign(x.size() - y.size());
            if (const int order = x.compare(y))
                return Sign(order);
            continue;
        }
        const QChar x = a[i].toCaseFolded();
        const QChar y = b[j].toCaseFolded();
        if (x != y)
            return Sign(x.unicode() - y.unicode());
        ++i;
        ++j;
    }
    return Sign((a.size() - i) - (b.size() - j));
}

} // namespace mdlGeneral
