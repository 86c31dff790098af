#include "SaveLoadProcessor.h"

#include "DocumentBounds.h"
#include "core/FileFunctions.h"
#include "core/RaisedError.h"
#include "documents/SaveLoadForm.h"
#include "documents/WorkspaceArea.h"
#include "platform/MessageBox.h"
#include "platform/SystemErrors.h"

#include <QLocale>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

int32_t SaveLoadProcessor::GrantNameAndSaveObject(const QString& strFileName, SaveLoadForm& frmEditForm,
                                                  const SaveLoadRegistration& objRegObj)
{
    if (objRegObj && (objRegObj->enuFlags & CapabilityExport)) {
        frmEditForm.SetExportName(strFileName);
        frmEditForm.SetObjExportFormat(objRegObj);
    }
    return SaveLoadDone;
}

int32_t SaveLoadProcessor::GrantNameAndSaveObject(const QString& strFileName, WorkspaceArea& frmMainForm,
                                                  const SaveLoadRegistration& objRegObj)
{
    if (objRegObj && (objRegObj->enuFlags & CapabilitySaveWorkspace)) {
        frmMainForm.SetFilename(strFileName);
        frmMainForm.SetObjWorkspaceSaveFormat(objRegObj);
    }
    return SaveLoadDone;
}

QString SaveLoadProcessor::GroupedNumber(qint64 value) { return QLocale().toString(value); }

void SaveLoadProcessor::AddRegistration(clsSaveLoadCollection& collection, int32_t bit, const QString& description,
                                        const QString& filter, const QString& formatId)
{
    auto registration = std::make_shared<clsSaveLoadRegistrationObject>();
    registration->enuFlags = bit;
    registration->strDescription = description;
    registration->strFilter = filter;
    registration->strFormatID = formatId;
    registration->objProcessor = this;
    collection.Add(std::move(registration));
}

int32_t SaveLoadProcessor::GrantSaveName(const QString& strFileName, SaveLoadForm& form,
                                         const SaveLoadRegistration& registration)
{
    form.SetObjSaveFormat(registration);
    form.SetFilename(strFileName);
    return SaveLoadDone;
}

int32_t SaveLoadProcessor::GrantSaveNameSplittingBound(const QString& strFileName, SaveLoadForm& form,
                                                       const SaveLoadRegistration& registration)
{
    if (!form.IsREOObject() || form.Filename() == strFileName)
        return GrantSaveName(strFileName, form, registration);
    form.SetObjSaveFormat(registration);
    const auto verb = [&form](int32_t index) { return form.AccessoryVerb(index); };
    const QString question =
        QStringLiteral("You are attempting to save a script currently bound to a ") + verb(5) +
        QStringLiteral(" with a different file name. This will cause the script you are editing to no longer be "
                       "linked to the ") +
        verb(7) + QStringLiteral(".") + kCrLf + kCrLf + verb(12) + kCrLf + kCrLf +
        QStringLiteral("Do you wish to proceed with you save operation?");
    if (platform::MsgBox(question, platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                         QStringLiteral("Script is ") + verb(9) + QStringLiteral(" Bound")) != platform::vbYes)
        return SaveLoadCancelled;
    if (!form.SplitFromAccessory()) {
        platform::MsgBox(QStringLiteral("There was an error reloading the existing script file from disk. The "
                                        "save\\split operation has been aborted. Please save the current file to disk "
                                        "first without renaming it, and then repeat your save operation."));
        return SaveLoadFailed;
    }
    form.SetFilename(strFileName);
    return SaveLoadDone;
}

void SaveLoadProcessor::SetError(int32_t number, const QString& description)
{
    m_lastError = number;
    m_lastErrorDesc = description;
}

int32_t SaveLoadProcessor::SaveBytes(SaveLoadForm& form, const QByteArray& bytes)
{
    const int32_t result = WriteReported(form.Filename(), bytes, QStringLiteral("Saved to file"));
    if (result == SaveLoadDone)
        form.FileSaved();
    return result;
}

int32_t SaveLoadProcessor::WriteReported(const QString& fileName, const QByteArray& bytes, const QString& what)
{
    const int32_t error = mdlFileFunctions::WriteWholeFile(fileName, bytes);
    if (error != platform::ERROR_SUCCESS) {
        SetError(error, platform::SystemErrorText(error));
        return SaveLoadFailed;
    }
    m_resultMessage =
        what + QLatin1Char(' ') + fileName +
        (bytes.isEmpty() ? QStringLiteral(".")
                         : QStringLiteral(". ") + GroupedNumber(bytes.size()) + QStringLiteral(" bytes written.")) +
        kCrLf;
    return SaveLoadDone;
}

int32_t SaveLoadProcessor::ImportWith(SaveLoadForm& form, const std::function<QString(const QByteArray&)>& convert)
{
    QByteArray bytes;
    QString failure;
    if (const int32_t error = mdlFileFunctions::ReadWholeFile(form.ExportName(), kLargestDocumentBytes, bytes, failure);
        error != platform::ERROR_SUCCESS) {
        SetError(error, failure);
        return SaveLoadFailedWithError;
    }
    if (bytes.isEmpty()) {
        SetError(RuntimeError::InputPastEndOfFile, QStringLiteral("Input past end of file"));
        return SaveLoadFailedWithError;
    }
    QString text;
    try {
        text = convert(bytes);
    } catch (const RaisedError& failure) {
        SetError(failure.Number(), failure.Description());
        return SaveLoadFailedWithError;
    }
    form.SetTxtEdit(text);
    const QString name = mdlFileFunctions::RemovePath(form.ExportName());
    m_resultMessage = text.isEmpty()
                          ? QStringLiteral("The file %1 was imported, but no data resulted.").arg(name) + kCrLf
                          : QStringLiteral("The file %1 was successfully imported. %2 bytes imported.")
                                    .arg(name, GroupedNumber(bytes.size())) +
                                kCrLf;
    return SaveLoadDone;
}
