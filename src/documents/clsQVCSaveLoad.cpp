#include "clsQVCSaveLoad.h"

#include "core/FileFunctions.h"
#include "core/RaisedError.h"
#include "documents/SaveLoadForm.h"
#include "documents/clsQuorvelCollection.h"
#include "documents/clsSaveLoadManager.h"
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

void clsQVCSaveLoad::WarnChecksumMismatch(const QString& fileName, const clsQuorvelCollection& collection,
                                          int64_t scriptLength, bool openedAsCopy)
{
    QString read;
    switch (collection.LastRecovery()) {
    case clsQuorvelCollection::Recovered::Everything:
        read = QStringLiteral("All of its script and resources could be read.");
        break;
    case clsQuorvelCollection::Recovered::ScriptOnly:
        read = QStringLiteral("All of its script could be read, but none of its resources.");
        break;
    case clsQuorvelCollection::Recovered::PartOfScript:
        read = QStringLiteral("Only the first %L1 characters of its script could be read; the rest of the file, "
                              "resources included, could not.")
                   .arg(scriptLength);
        break;
    }
    if (openedAsCopy)
        read += QStringLiteral(" What was read has been opened as an unsaved copy, so that the file stays as it is.");
    platform::MsgBox(QStringLiteral("The internal checksum for %1 was not correct. The file may be corrupt. Quorvel "
                                    "has attempted to load the corrupt file. %2")
                         .arg(mdlFileFunctions::RemovePath(fileName), read),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Checksum Error"));
}

int32_t clsQVCSaveLoad::OpenFile(SaveLoadForm& frmEditForm)
{
    QString description;
    int32_t number = 0;
    switch (frmEditForm.objCollection().LoadCollectionFile(frmEditForm.Filename(), true, description, number)) {
    case clsQuorvelCollection::Loaded:
        return SaveLoadDone;
    case clsQuorvelCollection::ChecksumMismatch: {
        if (m_manager && m_manager->OpeningForRun()) {
            SetError(RuntimeError::InvalidFileFormat, QStringLiteral("The collection file is damaged"));
            return SaveLoadFailedWithError;
        }
        // What was read may not be the whole document: it opens as an unsaved
        // copy, named after the file, so that no save puts it in place of the file.
        const QString fileName = frmEditForm.Filename();
        frmEditForm.SetFilename(QString());
        frmEditForm.SetDisplayName(mdlFileFunctions::RemovePath(fileName));
        frmEditForm.SetForceSaveAs(true);
        frmEditForm.SetChanged(true);
        WarnChecksumMismatch(fileName, frmEditForm.objCollection(), frmEditForm.txtEdit().size(), true);
        return SaveLoadDone;
    }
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
