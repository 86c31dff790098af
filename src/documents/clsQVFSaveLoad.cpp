#include "clsQVFSaveLoad.h"

#include "documents/SaveLoadForm.h"
#include "documents/clsQuorvelCollection.h"
#include "documents/clsStoredFilesByt.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"

#include <QLocale>

int32_t clsQVFSaveLoad::GrantNameAndSaveObject(const QString& strFileName, SaveLoadForm& frmEditForm,
                                               const SaveLoadRegistration& objRegObj)
{
    if (frmEditForm.IsREOObject()) {
        platform::MsgBox(QStringLiteral("This version of Quorvel does not support the conversion of a REO Object to "
                                        "a QVF File. The QVC or QVX save handler can perform this function."));
        return SaveLoadFailed;
    }
    if (!objRegObj || !(objRegObj->enuFlags & CapabilitySave))
        return SaveLoadFailed;
    frmEditForm.SetFilename(strFileName);
    frmEditForm.SetObjSaveFormat(objRegObj);
    return SaveLoadDone;
}

void clsQVFSaveLoad::Register(int32_t bit, clsSaveLoadCollection& collection)
{
    if (bit & CapabilityOpen)
        AddRegistration(collection, bit, QStringLiteral("Quorvel Data Files"), QStringLiteral("*.qvf"),
                        QStringLiteral("QVFFile"));
    else if (bit & CapabilitySave)
        AddRegistration(collection, bit, QStringLiteral("Quorvel Text File"), QStringLiteral("*.qvf"),
                        QStringLiteral("QVFFile"));
}

QByteArray clsQVFSaveLoad::FileBytes(const SaveLoadForm& form)
{
    // The first line must hold two numbers for the file to open again: a loop
    // box without one is written as the count it stands for.
    QString loop = form.txtLoop();
    bool numeric = false;
    QLocale::c().toDouble(loop.trimmed(), &numeric);
    if (!numeric || loop.contains(QLatin1Char(' ')))
        loop = QString::number(clsQuorvelCollection::LoopCount(loop));
    return QByteArray::number(form.chkLoop()) + ' ' + platform::ToCp1252(loop) + "\r\n" +
           platform::ToCp1252(form.txtEdit());
}

int32_t clsQVFSaveLoad::SaveFile(SaveLoadForm& frmEditForm) { return SaveBytes(frmEditForm, FileBytes(frmEditForm)); }

int32_t clsQVFSaveLoad::OpenFile(SaveLoadForm& frmEditForm)
{
    QString description;
    int32_t number = 0;
    switch (frmEditForm.objCollection().LoadLegacyQVFFile(frmEditForm.Filename(), true, description, number)) {
    case clsQuorvelCollection::Loaded:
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

bool clsQVFSaveLoad::ValidateSaveability(SaveLoadForm& frmEditForm, QString& strReason)
{
    bool saveable = true;
    if (frmEditForm.StoredFilesByt()->ObjectCount() != 0) {
        strReason = QStringLiteral("QVF files cannot contain resources");
        saveable = false;
    }
    if (!frmEditForm.strInterOpID().isEmpty()) {
        strReason = QStringLiteral("QVF files cannot have script (InterOp) descriptions");
        saveable = false;
    }
    return saveable;
}
