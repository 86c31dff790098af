#include "LikePattern.h"

#include <QList>

namespace script::commands {
namespace {

struct Token {
    enum Kind { Literal, AnyOne, Digit, AnyRun, List } kind = Literal;
    QChar literal;
    bool negated = false;
    QList<std::pair<QChar, QChar>> ranges;

    bool Matches(QChar c) const
    {
        switch (kind) {
        case Literal:
            return c == literal;
        case AnyOne:
            return true;
        case Digit:
            return c >= u'0' && c <= u'9';
        case List: {
            bool inList = false;
            for (const auto& [low, high] : ranges)
                inList = inList || (c >= low && c <= high);
            return inList != negated;
        }
        case AnyRun:
            break;
        }
        return false;
    }
};

// An unclosed "[" stands for itself.
QList<Token> Tokens(QStringView pattern)
{
    QList<Token> tokens;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        Token token;
        const QChar c = pattern.at(i);
        const qsizetype close = c == u'[' ? pattern.indexOf(u']', i + 1) : -1;
        if (c == u'?') {
            token.kind = Token::AnyOne;
        } else if (c == u'#') {
            token.kind = Token::Digit;
        } else if (c == u'*') {
            token.kind = Token::AnyRun;
        } else if (close > i) {
            token.kind = Token::List;
            qsizetype j = i + 1;
            if (j < close && pattern.at(j) == u'!') {
                token.negated = true;
                ++j;
            }
            for (; j < close; ++j) {
                if (j + 2 < close && pattern.at(j + 1) == u'-') {
                    token.ranges.append({pattern.at(j), pattern.at(j + 2)});
                    j += 2;
                } else {
                    token.ranges.append({pattern.at(j), pattern.at(j)});
                }
            }
            i = close;
        } else {
            token.literal = c;
        }
        tokens.append(token);
    }
    return tokens;
}

} // namespace

bool LikeMatch(QStringView text, QStringView pattern)
{
    const QList<Token> tokens = Tokens(pattern);
    // Each token but "*" takes one character: the last "*" seen takes one more
    // character whenever the tokens after it fail.
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starToken = -1;
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < tokens.size() && tokens.at(p).kind == Token::AnyRun) {
            starToken = p++;
            starText = t;
        } else if (p < tokens.size() && tokens.at(p).Matches(text.at(t))) {
            ++p;
            ++t;
        } else if (starToken >= 0) {
            p = starToken + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < tokens.size() && tokens.at(p).kind == Token::AnyRun)
        ++p;
    return p == tokens.size();
}

} // namespace script::commands
