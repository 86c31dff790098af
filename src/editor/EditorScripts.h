#pragma once
// What the editor's byte-level clipboard commands need of the program's
// interpreter and formatter; the composition gives the real ones to the
// editor-window collection.

#include <QByteArray>
#include <QString>

#include <cstdint>

class EditorScripts {
public:
    // The interpreter's answer for a run the user cancelled.
    static constexpr int32_t Cancelled = 0x1001;

    virtual ~EditorScripts() = default;
    // Runs the script quietly in memory with the current printer profile;
    // Status receives the interpreter's code (0 = success). Empty after an error.
    [[nodiscard]] virtual QByteArray ScriptBytes(const QString& Script, int32_t& Status) = 0;
    // Shows the error the last run ended with.
    virtual void ShowScriptError() = 0;
    // The bytes as notation text (code page 1252) in the system's text format.
    virtual QByteArray BytesAsNotation(const QByteArray& bytes) const = 0;
};
