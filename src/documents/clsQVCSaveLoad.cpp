#include "clsQVCSaveLoad.h"

#include "core/RaisedError.h"
#include "documents/SaveLoadForm.h"
#include "documents/clsQuorvelCollection.h"
#include "platform/MessageBox.h"

int32_t clsQVCSaveLoad::GrantNameAndSaveObject(const QString& strFileName, SaveLoadForm& frmEditForm,
                                               const SaveLoadRegistration& objRegObj)
{
    return GrantSaveNameSplittingBound(strFileName, frmEditForm, objRegObj);
}

void clsQVCSaveLoad::Register(int32_t bit, clsSaveLoadCollection& collection)
{
    if (bit & CapabilityOpen) {
        AddRegistration(collection, bit, QStringLiteral("Quorvel Data Files"), QStringLiteral("*.qvc"),
                        QStringLiteral("QVCFile"));
        AddRegistration(collection, bit, QStringLiteral("Quorvel Data Files"), QStringLiteral("*.qve"),
                        QStringLiteral("QVEFile"));
    } else if (bit & CapabilitySave) {
        AddRegistration(collection, bit, QStringLiteral("Quorvel Collection"), QStringLiteral("*.qvc"),
                        QStringLiteral("QVCFile"));
        AddRegistration(collection, bit, QStringLiteral("Quorvel Executable"), QStringLiteral("*.qve"),
                        QStringLiteral("QVEFile"));
    }
}

int32_t clsQVCSaveLoad::SaveFile(SaveLoadForm& frmEditForm)
{
    const QByteArray bytes = frmEditForm.objCollection().GetSaveReadyData();
    // The collection could not be made (the user has been told): writing
    // nothing would destroy the file on disk.
    if (bytes.isEmpty()) {
        SetError(RuntimeError::InternalError, QStringLiteral("The script could not be compressed"));
        return SaveLoadFailed;
    }
    return SaveBytes(frmEditForm, bytes);
}

void clsQVCSaveLoad::WarnChecksumMismatch(const QString& name)
{
    platform::MsgBox(QStringLiteral("The internal checksum for %1 was not correct. The file may be corrupt. "
                                    "Quorvel has attempted to load the corrupt file. What could be read has been "
                                    "opened as an unsaved copy.")
                         .arg(name),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Checksum Error"));
}

int32_t clsQVCSaveLoad::OpenFile(SaveLoadForm& frmEditForm)
{
    QString description;
    int32_t number = 0;
    switch (frmEditForm.objCollection().LoadCollectionFile(frmEditForm.Filename(), true, description, number)) {
    case clsQuorvelCollection::Loaded:
        return SaveLoadDone;
    case clsQuorvelCollection::ChecksumMismatch:
        // What was read may not be the whole document: it opens as an unsaved
        // copy, so that no save puts it in place of the file.
        frmEditForm.SetFilename(QString());
        frmEditForm.SetForceSaveAs(true);
        frmEditForm.SetChanged(true);
        WarnChecksumMismatch(frmEditForm.DisplayName());
        return SaveLoadDone;
    case clsQuorvelCollection::FileMissing:
        SetError(54, QStringLiteral("File Not Found"));
        return SaveLoadFailedWithError;
    case clsQuorvelCollection::NotACollection:
        return SaveLoadNotThisFormat;
    default:
        SetError(number, description);
        return SaveLoadFailedWithError;
    }
}
