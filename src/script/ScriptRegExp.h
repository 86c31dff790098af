#pragma once
// The regular expressions of scripts: the option set and replacement syntax
// scripts were written for, on PCRE2, with a bound on backtracking so that a
// runaway pattern fails instead of hanging the run.

#include <QRegularExpression>
#include <QString>

class ScriptRegExp {
public:
    enum class Outcome { Done, InvalidPattern, TooComplex, TooLong };

    // Line anchors always match at line breaks (CR, LF or CR LF).
    Outcome SetPattern(const QString& pattern, bool ignoreCase);
    // Whether the pattern matches somewhere in subject.
    Outcome Test(const QString& subject, bool& matched) const;
    // subject with the first or every match replaced. In replacement, $1 to
    // $99 stand for groups, $& for the match, $` and $' for the text before
    // and after it, $$ for "$"; any other "$" is itself. TooLong when the
    // result would pass maxLength characters.
    Outcome Replace(const QString& subject, const QString& replacement, bool global, qsizetype maxLength,
                    QString& result) const;

private:
    QRegularExpression m_expression;
};
