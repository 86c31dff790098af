#pragma once
// The format processor of the program's native documents: collection files
// (*.qvc) and executable collections (*.qve), which hold the same bytes.

#include "documents/SaveLoadProcessor.h"

class clsQuorvelCollection;

class clsQVCSaveLoad final : public SaveLoadProcessor {
public:
    [[nodiscard]] int32_t GrantNameAndSaveObject(const QString& strFileName, SaveLoadForm& frmEditForm,
                                                 const SaveLoadRegistration& objRegObj) override;
    void Register(int32_t bit, clsSaveLoadCollection& collection) override;
    [[nodiscard]] int32_t SaveFile(SaveLoadForm& frmEditForm) override;
    // Also reads legacy script files named like collections.
    [[nodiscard]] int32_t OpenFile(SaveLoadForm& frmEditForm) override;
    // Tells the user in one message that the collection file failed its
    // checksum, and what of it the collection could read: that much has been
    // opened as an unsaved copy, or is offered to the window it was dropped on.
    static void WarnChecksumMismatch(const QString& fileName, const clsQuorvelCollection& collection,
                                     int64_t scriptLength, bool openedAsCopy);
};
