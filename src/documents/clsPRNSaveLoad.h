#pragma once
// The format processor that moves raw printer data between files and editor
// windows: a printer file is imported as script text, and a window's script is
// exported as the bytes the printer would receive.

#include "documents/SaveLoadProcessor.h"

class clsPRNSaveLoad final : public SaveLoadProcessor {
public:
    void Register(int32_t bit, clsSaveLoadCollection& collection) override;
    [[nodiscard]] int32_t ImportFile(SaveLoadForm& frmEditForm) override;
    // Runs the script through the program's interpreter into the window's ExportName.
    [[nodiscard]] int32_t ExportFile(SaveLoadForm& frmEditForm) override;

    // The script text of a printer file's bytes for a format id; empty for an unknown one.
    static QString ImportedText(const QByteArray& bytes, const QString& formatId);
    // "n bytes written to name in s seconds. (rate unit\sec)" and CR LF, or
    // the note that nothing was written.
    static QString TransferReport(qint64 bytes, const QString& name, double seconds);
};
