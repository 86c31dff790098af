#pragma once
// The LIKE patterns of the script language: "?" any one character, "*" any run
// of characters, "#" one digit, "[a-z]" one character of a list, "[!a-z]" one
// character outside it, "[]" no character at all; every other character stands
// for itself.

#include <QStringView>

#include <optional>

namespace script {

struct LikeRules {
    Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive;
    // A lenient pattern reads an unclosed "[" as itself and a range that ends
    // before it starts as matching nothing; a strict one is malformed then.
    bool lenient = false;
};

// Whether the whole text matches the pattern; nothing for a malformed pattern.
std::optional<bool> LikeMatch(QStringView text, QStringView pattern, LikeRules rules);

} // namespace script
