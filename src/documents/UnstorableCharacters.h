#pragma once
// The characters of a script text that code page 1252 has no byte for, which
// a file keeping its script in that code page can only write as '?': how many
// there are, which, and where the first one is.

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>

struct UnstorableCharacters {
    // At most this many different characters are named.
    static constexpr qsizetype kNamed = 8;

    static UnstorableCharacters In(QStringView text);

    bool Any() const { return count > 0; }
    // For the user: how many a file of that kind cannot store, which, and where the first is.
    QString Description(const QString& fileKind) const;

    // A surrogate pair, or one half of one alone, is one character.
    int32_t count = 0;
    // The different ones in the order they first appear, at most kNamed.
    QList<char32_t> named;
    // More different ones than are named.
    bool moreKinds = false;
    // The first: its offset and length in the text, and its line and column
    // from 1 as the editor shows them (a column counts UTF-16 units).
    int32_t firstOffset = -1;
    int32_t firstLength = 0;
    int32_t line = 0;
    int32_t column = 0;
};
