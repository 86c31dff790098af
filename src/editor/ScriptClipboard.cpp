#include "editor/ScriptClipboard.h"

#include "editor/EditorScripts.h"
#include "platform/CodePage1252.h"

namespace ScriptClipboard {

std::optional<QByteArray> BytesToCopy(EditorScripts& scripts, const QString& script)
{
    int32_t status = 0;
    QByteArray bytes = scripts.ScriptBytes(script, status);
    if (status != 0 && status != EditorScripts::Cancelled)
        scripts.ShowScriptError();
    if (status != 0 || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

QString NotationToPaste(const EditorScripts& scripts, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    return platform::FromCp1252(scripts.BytesAsNotation(bytes));
}

} // namespace ScriptClipboard
