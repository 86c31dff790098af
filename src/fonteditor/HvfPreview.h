#pragma once
// Reads a printer font file's record and entries without importing it, and
// draws one character of it as text, row by row, for the import options and
// compare windows.

#include "FontDocument.h"
#include "HvfFile.h"

#include <QByteArray>
#include <QStringList>

#include <array>
#include <optional>

namespace HvfPreview {

using Entry = HvfFile::CharEntry;

struct Header {
    FontRecord Record;
    std::array<Entry, FontDocument::CharCount> Entries{};
    // The sum of every character's stored rows.
    int LineTotal() const;
};

// Empty when the bytes are too short for the record and the entries.
std::optional<Header> ReadHeader(const QByteArray& bytes);

struct CharacterView {
    // Zero-based offset of the character's first row in the file.
    qsizetype Position = 0;
    QStringList Lines;
    // The character's rows run past the end of the file.
    bool Failed = false;
};

// The picture of code c: a line of dots per leading row (from row 1, or row
// 2 when rowOneIsTop), then each stored row of a character that has a width,
// then a closing line of "X".
CharacterView DrawCharacter(const QByteArray& bytes, const Header& header, int c, bool rowOneIsTop);

// Read in full, or empty when it is missing or not a file; never creates it.
QByteArray ReadFile(const QString& path);

} // namespace HvfPreview
