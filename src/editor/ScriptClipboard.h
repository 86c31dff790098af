#pragma once
// The editor's byte-level clipboard commands: script text copied as the bytes
// it produces, and clipboard bytes pasted back as script notation.

#include <QByteArray>
#include <QString>

#include <optional>

class EditorScripts;

namespace ScriptClipboard {

// The bytes the script produces, for the clipboard. None when it produces
// nothing or fails; a failure other than the user's cancel has been shown.
std::optional<QByteArray> BytesToCopy(EditorScripts& scripts, const QString& script);

// The notation that stands for the clipboard's bytes; empty for no bytes.
QString NotationToPaste(const EditorScripts& scripts, const QByteArray& bytes);

} // namespace ScriptClipboard
