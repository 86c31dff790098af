#pragma once
// The printer font format: the font record, one three-byte entry per
// character and the packed rows of every character that has a width.

#include "FontDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace HvfFile {

constexpr qsizetype RecordSize = 32;
constexpr qsizetype EntrySize = 3;
constexpr qsizetype BitmapOffset = RecordSize + EntrySize * FontDocument::CharCount;
// The most rows of the widest rows the entries and the record can describe.
constexpr qsizetype LargestFile = BitmapOffset + qsizetype(255) * 255 * FontDocument::CharCount;

// One character's entry: its width in dots, its first stored row and its number of stored rows.
struct CharEntry {
    int CWide = 0;
    int YS = 0;
    int YH = 0;
};

// The font record at the start of bytes that hold at least RecordSize.
FontRecord ReadRecord(const QByteArray& bytes);
// Character c's entry, from bytes that hold at least BitmapOffset.
CharEntry ReadEntry(const QByteArray& bytes, int c);

struct ExportOptions {
    // Every character's stored rows start at row 0.
    bool StartAtZero = false;
    // Line feed and carriage return start at row 0.
    bool KeepLineEnds = true;
    // Characters 0-31 take the space's box.
    bool Unoptimize = false;
};

struct ExportResult {
    // The file, empty when the export stopped.
    QByteArray Bytes;
    // Why the export stopped; empty when it finished or the user stopped it.
    QString Refusal;
    QStringList Log;
};

// Asked for a defined character without height: true undefines it and goes on.
using UndefineQuestion = std::function<bool(int c)>;

// Asks the user whether to undefine the character and go on.
bool AskUndefineZeroHeight(int c);

// Builds the file of the document. Only a Yes to the question changes the
// document (the character becomes undefined).
ExportResult Encode(FontDocument& font, const ExportOptions& options, const UndefineQuestion& undefineZeroHeight,
                    const CharacterProgress& progress = {});

// Replaces the document by the font in the bytes. Rows are placed one higher
// when rowOneIsTop is set. Returns the message that refuses the file, empty on
// success; a file that ends early keeps what was read, any other refusal
// leaves the font cleared.
[[nodiscard]] QString Decode(const QByteArray& bytes, FontDocument& font, bool rowOneIsTop,
                             const CharacterProgress& progress = {});

} // namespace HvfFile

namespace DeclareModule {

// Exports the document to the file at path, replacing it only once the whole
// file is written. A refusal or write failure is in the result's Refusal.
HvfFile::ExportResult ExportHVF(FontDocument& font, const QString& path, const HvfFile::ExportOptions& options,
                                const HvfFile::UndefineQuestion& undefineZeroHeight,
                                const CharacterProgress& progress = {});

// The printer font file's bytes; nothing once a message has said why it
// could not be read.
std::optional<QByteArray> ReadHVFFile(const QString& path);

// Imports the printer font file's bytes, as ReadHVFFile gave them, over the
// document and shows why they were refused. The bytes, not the file: what was
// previewed is what is imported, whatever became of the file since. The
// document names no file afterwards, so a later Save asks for a font file name
// instead of writing over the printer font.
bool LoadHVFFile(FontDocument& font, const QByteArray& bytes, bool rowOneIsTop, const CharacterProgress& progress = {});

} // namespace DeclareModule
