#include "script/ScriptRegExp.h"

namespace {

// About a tenth of a second of backtracking on any subject a script handles.
constexpr auto kLimits = QLatin1StringView("(*LIMIT_MATCH=1000000)(*ANYCRLF)");

// The group number that a "$" at position at (followed by at least one digit)
// names: two digits when that group exists, else one. 0 when it names none.
int GroupReference(const QString& replacement, qsizetype at, int groupCount, qsizetype& length)
{
    const int first = replacement[at + 1].digitValue();
    if (at + 2 < replacement.size() && replacement[at + 2].isDigit()) {
        const int two = first * 10 + replacement[at + 2].digitValue();
        if (two >= 1 && two <= groupCount) {
            length = 3;
            return two;
        }
    }
    length = 2;
    return first >= 1 && first <= groupCount ? first : 0;
}

QString Expand(const QString& replacement, const QRegularExpressionMatch& match, const QString& subject, int groupCount)
{
    QString out;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        const QChar next = i + 1 < replacement.size() ? replacement[i + 1] : QChar();
        if (c != u'$' || next.isNull()) {
            out += c;
            continue;
        }
        if (next.isDigit()) {
            qsizetype length = 0;
            if (const int group = GroupReference(replacement, i, groupCount, length); group != 0) {
                out += match.captured(group);
                i += length - 1;
                continue;
            }
            out += c;
            continue;
        }
        switch (next.unicode()) {
        case u'$':
            out += u'$';
            break;
        case u'&':
            out += match.captured(0);
            break;
        case u'`':
            out += subject.first(match.capturedStart(0));
            break;
        case u'\'':
            out += subject.sliced(match.capturedEnd(0));
            break;
        default:
            out += c;
            continue;
        }
        ++i;
    }
    return out;
}

} // namespace

ScriptRegExp::Outcome ScriptRegExp::SetPattern(const QString& pattern, bool ignoreCase)
{
    // Verbs at the start could lift the backtracking bound; the syntax scripts
    // are written in has none.
    if (pattern.startsWith(QLatin1StringView("(*")))
        return Outcome::InvalidPattern;
    QRegularExpression::PatternOptions options = QRegularExpression::MultilineOption;
    if (ignoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    // An unchanged pattern keeps its compiled form.
    m_expression.setPattern(kLimits + pattern);
    m_expression.setPatternOptions(options);
    return m_expression.isValid() ? Outcome::Done : Outcome::InvalidPattern;
}

ScriptRegExp::Outcome ScriptRegExp::Test(const QString& subject, bool& matched) const
{
    const QRegularExpressionMatch match = m_expression.match(subject);
    // A valid pattern gives an invalid match only when PCRE2 gave up.
    if (!match.isValid())
        return Outcome::TooComplex;
    matched = match.hasMatch();
    return Outcome::Done;
}

ScriptRegExp::Outcome ScriptRegExp::Replace(const QString& subject, const QString& replacement, bool global,
                                            qsizetype maxLength, QString& result) const
{
    const int groupCount = m_expression.captureCount();
    QString out;
    qsizetype copied = 0;
    qsizetype from = 0;
    // After an empty match the search goes on one character further (a CR LF
    // counts as one), as the scripts' syntax has always done.
    while (from <= subject.size()) {
        const QRegularExpressionMatch match = m_expression.match(subject, from);
        if (!match.isValid())
            return Outcome::TooComplex;
        if (!match.hasMatch())
            break;
        out += QStringView(subject).sliced(copied, match.capturedStart(0) - copied);
        out += Expand(replacement, match, subject, groupCount);
        copied = match.capturedEnd(0);
        if (out.size() > maxLength)
            return Outcome::TooLong;
        from = copied;
        if (match.capturedLength(0) == 0)
            from += QStringView(subject).sliced(copied).startsWith(u"\r\n") ? 2 : 1;
        if (!global)
            break;
    }
    out += QStringView(subject).sliced(copied);
    if (out.size() > maxLength)
        return Outcome::TooLong;
    result = out;
    return Outcome::Done;
}
