#pragma once
// The format processor of plain script files (*.qvf): the loop settings on
// one line, then the script text; no resources and no interop description.

#include "documents/SaveLoadProcessor.h"

class clsQVFSaveLoad final : public SaveLoadProcessor {
public:
    [[nodiscard]] int32_t GrantNameAndSaveObject(const QString& strFileName, SaveLoadForm& frmEditForm,
                                                 const SaveLoadRegistration& objRegObj) override;
    void Register(int32_t bit, clsSaveLoadCollection& collection) override;
    [[nodiscard]] int32_t SaveFile(SaveLoadForm& frmEditForm) override;
    [[nodiscard]] int32_t OpenFile(SaveLoadForm& frmEditForm) override;
    bool ValidateSaveability(SaveLoadForm& frmEditForm, QString& strReason) override;

    // The file's bytes for the window.
    static QByteArray FileBytes(const SaveLoadForm& form);
};
