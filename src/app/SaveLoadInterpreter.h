#pragma once
// The program's interpreter and formatter as the file operations use them.

#include "documents/SaveLoadScripts.h"

class SaveLoadInterpreter : public SaveLoadScripts {
public:
    [[nodiscard]] int32_t SimpleInToFile(const QString& Script, const QString& FileName, int32_t& FileSize,
                                         int32_t& Loops) override;
    int32_t ShowLastError(SaveLoadForm& form) override;
    QString ErrorString(int32_t code) const override;
    QByteArray FormatBytes(const QByteArray& bytes, int32_t conversionFormat) const override;
    int32_t ASCIIFormatID() const override;
};
