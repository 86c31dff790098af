#pragma once
// The hardware tag manager's commands: writing (replace or add) or deleting a
// tag in a kiosk printer's firmware or bootware tag area, as the bytes sent
// to the printer or as script text that sends the same bytes.

#include <QByteArray>
#include <QString>

namespace TagCommand {

enum class Kind { Write, Delete };

inline const QString kNeedsSemicolon =
    QStringLiteral("Tags must be terminated with a semicolon (;) character. Please check your entry and retry.");
inline const QString kKeyNotHex =
    QStringLiteral("The access key must be hexadecimal digits. Please check your entry and retry.");

// Why the entry cannot be built into a command; empty when it can. Key and
// tag hold at most 255 characters, as the window's boxes allow.
QString Refusal(const QString& key, const QString& data);

// ESC & w, the key's bytes, 00 52, the tag's length byte and the tag; ESC & d,
// the key's bytes, 00, the length byte and the tag. The key's hexadecimal
// digits are read as the byte list notation reads them; the tag goes as its
// code page 1252 bytes.
QByteArray Bytes(Kind kind, const QString& key, const QString& data);

// "<ESC>&w<SEQ key><0>R<n>data" or "<ESC>&d<SEQ key><0><n>data", in which the
// tag's angle brackets are written as their byte commands, so that the script
// sends the tag as typed.
QString ScriptText(Kind kind, const QString& key, const QString& data);

} // namespace TagCommand
