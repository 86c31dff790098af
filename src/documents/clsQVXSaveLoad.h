#pragma once
// The format processor of XML collection files (*.qvx): one editor document,
// its script as UTF-16 and every byte field as base64 guarded by a CRC-32.

#include "documents/SaveLoadProcessor.h"

class clsQVXSaveLoad final : public SaveLoadProcessor {
public:
    [[nodiscard]] int32_t GrantNameAndSaveObject(const QString& strFileName, SaveLoadForm& frmEditForm,
                                                 const SaveLoadRegistration& objRegObj) override;
    void Register(int32_t bit, clsSaveLoadCollection& collection) override;
    [[nodiscard]] int32_t SaveFile(SaveLoadForm& frmEditForm) override;
    bool KeepsEveryCharacter() const override { return true; }
    // Fills the window only when the whole document reads; NotThisFormat for
    // a file that is no XML collection.
    [[nodiscard]] int32_t OpenFile(SaveLoadForm& frmEditForm) override;
};
