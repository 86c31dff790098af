#pragma once
// The LIKE patterns of the script language: "?" any one character, "*" any run
// of characters, "#" one digit, "[a-z]" one character of a list, "[!a-z]" one
// character outside it; every other character stands for itself, with its case.

#include <QStringView>

namespace script::commands {

// True when the whole text matches the pattern.
bool LikeMatch(QStringView text, QStringView pattern);

} // namespace script::commands
