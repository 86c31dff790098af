#pragma once
// The format processor that imports text, label and dump files, and the files
// of the older MRX editor, into an editor window as script text.

#include "documents/SaveLoadProcessor.h"

class SaveLoadScripts;

class clsTXTSaveLoad final : public SaveLoadProcessor {
public:
    void Register(int32_t bit, clsSaveLoadCollection& collection) override;
    [[nodiscard]] int32_t ImportFile(SaveLoadForm& frmEditForm) override;

    // The script text of a file's bytes for a format id; empty for an unknown
    // one. Text files go through the formatter of scripts.
    static QString ImportedText(const QByteArray& bytes, const QString& formatId, const SaveLoadScripts& scripts);
};
