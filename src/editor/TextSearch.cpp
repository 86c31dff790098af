#include "editor/TextSearch.h"

namespace TextSearch {

namespace {

bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

Qt::CaseSensitivity Sensitivity(int32_t flags) { return (flags & MatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive; }

// An occurrence at position counts as a word when no word character touches it.
bool StandsAlone(const QString& text, qsizetype position, qsizetype length)
{
    const qsizetype end = position + length;
    return (position == 0 || !IsWordCharacter(text.at(position - 1))) &&
           (end >= text.size() || !IsWordCharacter(text.at(end)));
}

bool Accepted(const QString& text, qsizetype position, qsizetype length, int32_t flags)
{
    return !(flags & WholeWord) || StandsAlone(text, position, length);
}

qsizetype Forward(const QString& text, const QString& what, qsizetype from, int32_t flags)
{
    for (qsizetype at = text.indexOf(what, from, Sensitivity(flags)); at >= 0;
         at = text.indexOf(what, at + 1, Sensitivity(flags)))
        if (Accepted(text, at, what.size(), flags))
            return at;
    return -1;
}

} // namespace

std::optional<Span> FindNext(const QString& text, const QString& what, int32_t selStart, int32_t selLength,
                             int32_t flags)
{
    if (what.isEmpty())
        return std::nullopt;
    const qsizetype start = std::clamp<qsizetype>(selStart, 0, text.size());
    qsizetype found = -1;
    if (flags & Down) {
        found = Forward(text, what, std::clamp<qsizetype>(start + qMax(selLength, 0), 0, text.size()), flags);
    } else {
        for (qsizetype at = start - 1; at >= 0 && found < 0; --at) {
            at = text.lastIndexOf(what, at, Sensitivity(flags));
            if (at < 0)
                break;
            if (Accepted(text, at, what.size(), flags))
                found = at;
        }
    }
    if (found < 0)
        return std::nullopt;
    return Span{int32_t(found), int32_t(what.size())};
}

bool SelectionMatches(const QString& text, const QString& what, int32_t selStart, int32_t selLength, int32_t flags)
{
    if (what.isEmpty() || selLength != what.size() || selStart < 0 || selStart + selLength > text.size())
        return false;
    return QStringView(text).mid(selStart, selLength).compare(what, Sensitivity(flags)) == 0 &&
           Accepted(text, selStart, selLength, flags);
}

int32_t ReplaceAll(QString& text, const QString& what, const QString& with, int32_t flags)
{
    if (what.isEmpty())
        return 0;
    QString result;
    int32_t count = 0;
    qsizetype copied = 0;
    for (qsizetype at = Forward(text, what, 0, flags); at >= 0; at = Forward(text, what, at + what.size(), flags)) {
        result += QStringView(text).mid(copied, at - copied);
        result += with;
        copied = at + what.size();
        ++count;
    }
    if (count == 0)
        return 0;
    result += QStringView(text).mid(copied);
    text = result;
    return count;
}

} // namespace TextSearch
