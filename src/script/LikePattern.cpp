#include "LikePattern.h"

#include <QString>

#include <vector>

namespace script {
namespace {

// One element of a pattern; all but the star match exactly one character.
struct PatternItem {
    enum class Kind : uint8_t { Star, Any, Digit, List } kind;
    bool negated = false;
    QString ranges; // List: pairs of first and last character
};

std::optional<std::vector<PatternItem>> ParsePattern(QStringView pattern, bool lenient)
{
    std::vector<PatternItem> items;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        const qsizetype close = c == u'[' ? pattern.indexOf(u']', i + 1) : -1;
        if (c == u'*' || c == u'?' || c == u'#') {
            const auto kind = c == u'*'   ? PatternItem::Kind::Star
                              : c == u'?' ? PatternItem::Kind::Any
                                          : PatternItem::Kind::Digit;
            items.push_back({kind, false, {}});
        } else if (c != u'[' || (close < 0 && lenient)) {
            items.push_back({PatternItem::Kind::List, false, QString(2, c)});
        } else if (close < 0) {
            return std::nullopt;
        } else {
            QStringView list = pattern.sliced(i + 1, close - i - 1);
            i = close;
            if (list.isEmpty())
                continue;
            PatternItem item{PatternItem::Kind::List, list.front() == u'!', {}};
            if (item.negated)
                list = list.sliced(1);
            for (qsizetype k = 0; k < list.size(); ++k) {
                const bool range = k + 2 < list.size() && list[k + 1] == u'-';
                const QChar last = range ? list[k + 2] : list[k];
                if (last < list[k] && !lenient)
                    return std::nullopt;
                item.ranges += list[k];
                item.ranges += last;
                if (range)
                    k += 2;
            }
            items.push_back(std::move(item));
        }
    }
    return items;
}

bool MatchesOne(const PatternItem& item, QChar c)
{
    switch (item.kind) {
    case PatternItem::Kind::Any:
        return true;
    case PatternItem::Kind::Digit:
        return c >= u'0' && c <= u'9';
    case PatternItem::Kind::List:
        break;
    case PatternItem::Kind::Star:
        return false;
    }
    bool inList = false;
    for (qsizetype k = 0; k < item.ranges.size() && !inList; k += 2)
        inList = c >= item.ranges[k] && c <= item.ranges[k + 1];
    return inList != item.negated;
}

} // namespace

// Backtracks only to the last star, which is enough when every other item
// matches one character: time grows with the product of the lengths, never
// exponentially.
std::optional<bool> LikeMatch(QStringView text, QStringView pattern, LikeRules rules)
{
    const bool folded = rules.caseSensitivity == Qt::CaseInsensitive;
    const QString subject = folded ? text.toString().toCaseFolded() : text.toString();
    const auto parsed = ParsePattern(folded ? pattern.toString().toCaseFolded() : pattern.toString(), rules.lenient);
    if (!parsed)
        return std::nullopt;
    const std::vector<PatternItem>& items = *parsed;
    const size_t itemCount = items.size();
    size_t p = 0;
    qsizetype s = 0;
    size_t starItem = itemCount;
    qsizetype starText = 0;
    while (s < subject.size()) {
        if (p < itemCount && items[p].kind == PatternItem::Kind::Star) {
            starItem = p++;
            starText = s;
        } else if (p < itemCount && MatchesOne(items[p], subject[s])) {
            ++p;
            ++s;
        } else if (starItem < itemCount) {
            p = starItem + 1;
            s = ++starText;
        } else {
            return false;
        }
    }
    while (p < itemCount && items[p].kind == PatternItem::Kind::Star)
        ++p;
    return p == itemCount;
}

} // namespace script
