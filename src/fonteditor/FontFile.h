#pragma once
// The GYF font file: the whole document in one fixed-length little-endian file.

#include "FontDocument.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace GyfFile {

constexpr qsizetype HeaderSize = 1024;
constexpr qsizetype FileSize = HeaderSize + 32 + 2 * 2 * FontDocument::CharCount + 2 * FontDocument::CharCount +
                               qsizetype(FontDocument::CharCount) * FontDocument::DotsPerChar;

QByteArray Encode(const FontDocument& font);
// Writes the same bytes as Encode, the bitmap straight from the document, so
// that saving needs no second copy of it; false when the device refused one.
[[nodiscard]] bool Write(const FontDocument& font, QIODevice& device);

// Checks the bytes and, only when they are a whole sound GYF file, takes the
// font record and arrays over into the document. Returns the message that
// refuses the file, empty on success.
[[nodiscard]] QString Decode(const QByteArray& bytes, FontDocument& font);

} // namespace GyfFile

namespace DeclareModule {

// Writes the document to its FontPath atomically; nothing when it has none.
// A failure is shown and leaves any former file whole.
bool WriteFontFile(FontDocument& font);

// Reads the GYF file at path into the document, which takes the path as its
// FontPath. A refused file is shown and leaves the document as it was.
bool ReadFontFile(FontDocument& font, const QString& path);
// The same for the bytes of a GYF file read elsewhere; the document's
// FontPath and FontChanged are the caller's to set.
bool DecodeFontFile(FontDocument& font, const QByteArray& bytes);

} // namespace DeclareModule
