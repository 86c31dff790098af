#pragma once
// The program's interpreter and formatter as the file operations and the
// editor windows use them.

#include "documents/SaveLoadScripts.h"
#include "editor/EditorScripts.h"

class SaveLoadInterpreter : public SaveLoadScripts, public EditorScripts {
public:
    [[nodiscard]] int32_t SimpleInToFile(const QString& Script, const QString& FileName, int32_t& FileSize,
                                         int32_t& Loops) override;
    int32_t ShowLastError(SaveLoadForm& form) override;
    QString ErrorString(int32_t code) const override;
    QByteArray FormatBytes(const QByteArray& bytes, int32_t conversionFormat) const override;
    int32_t ASCIIFormatID() const override;

    [[nodiscard]] QByteArray ScriptBytes(const QString& Script, int32_t& Status) override;
    void ShowScriptError() override;
    QByteArray BytesAsNotation(const QByteArray& bytes) const override;
};
