// The save, open, import and export flows of clsSaveLoadManager.
#include "clsSaveLoadManager.h"

#include "core/FileFunctions.h"
#include "core/RaisedError.h"
#include "documents/DocumentHeads.h"
#include "documents/SaveLoadForm.h"
#include "documents/SaveLoadSteps.h"
#include "documents/UnstorableCharacters.h"
#include "documents/clsISaveLoad.h"
#include "platform/FilePaths.h"
#include "platform/MessageBox.h"
#include "platform/QuestionFilter.h"
#include "platform/RegularFile.h"

#include <QScopeGuard>

using SaveLoadSteps::FirstReader;
using SaveLoadSteps::NamePart;

namespace {

const QString kNoReader = QStringLiteral(" No file reader in this application knew how to decode this file");

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// A format that keeps the script in code page 1252 writes each character the
// page lacks as '?'. The user hears of them before the file is written and
// may go back to the first of them; an automatic save, or one nobody can be
// asked about, writes them so, as it always has, and says it on standard error.
bool AcceptsUnstorable(SaveLoadForm& form, const clsSaveLoadRegistrationObject& format, SaveTrigger trigger)
{
    const UnstorableCharacters found = UnstorableCharacters::In(form.txtEdit());
    if (!found.Any())
        return true;
    const QString holds = found.Description(format.strDescription);
    if (trigger == SaveTrigger::Automatic || !platform::ProgramQuestionsShown()) {
        platform::SayUnasked(platform::ProgramTitle(),
                             holds + QStringLiteral(" %1 is saved with each of them as a question mark (?).")
                                         .arg(NamePart(form.Filename())));
        return true;
    }
    platform::MessageRequest question;
    question.text = holds + QStringLiteral("\r\n\r\nSave with each of them replaced by a question mark (?)? No goes "
                                           "back to the script at the first of them.");
    question.title = QStringLiteral("Characters That Cannot Be Saved");
    question.buttons = platform::MsgButtons::YesNo;
    question.icon = platform::MsgIcon::Exclamation;
    question.defaultButton = 1;
    if (platform::MsgBox(question) == platform::vbYes)
        return true;
    form.SetSelection(found.firstOffset, found.firstLength);
    form.SetFocus();
    return false;
}

} // namespace

int32_t clsSaveLoadManager::HandleSave(bool& bolExplicitSaveAs, SaveLoadForm& frmEditForm, SaveTrigger trigger)
{
    if (const SaveLoadRegistration format = frmEditForm.objSaveFormat()) {
        QString reason;
        if (!format->objProcessor->ValidateSaveability(frmEditForm, reason)) {
            platform::MsgBox(QStringLiteral("The format that was previously selected (%1) can no longer be used to "
                                            "save your file because %2. You can select a new save format from the "
                                            "format pulldown list.")
                                 .arg(format->strDescription, reason),
                             platform::MsgButtons::OK, platform::MsgIcon::Information);
            bolExplicitSaveAs = true;
        }
    } else {
        bolExplicitSaveAs = true;
    }
    if (frmEditForm.ForceSaveAs())
        bolExplicitSaveAs = true;
    if (bolExplicitSaveAs) {
        const int32_t chosen =
            ShowSaveDialog(frmEditForm, Collection(CapabilitySave), frmEditForm.objSaveFormat(), CapabilitySave);
        if (chosen != SaveLoadDone)
            return chosen;
        frmEditForm.SetForceSaveAs(false);
    }
    const SaveLoadRegistration format = frmEditForm.objSaveFormat();
    clsISaveLoad& processor = *format->objProcessor;
    processor.SetFormat(format);
    if (!processor.KeepsEveryCharacter() && !AcceptsUnstorable(frmEditForm, *format, trigger))
        return SaveLoadCancelled;
    const int32_t result = processor.SaveFile(frmEditForm);
    if (result == SaveLoadFailed) {
        platform::MsgBox(QStringLiteral("The file %1 could not be saved to disk because an error occurred. The "
                                        "error was: %2. The save operation has been aborted.")
                             .arg(frmEditForm.Filename(), processor.LastErrorDesc()));
        CopyProcessorError(processor);
    }
    return result;
}

int32_t clsSaveLoadManager::HandleExport(bool& bolExplicitExportAs, SaveLoadForm& frmEditForm)
{
    // A window imported in a format that has no export counterpart has an
    // export name but no export format: it is asked for, as for a first export.
    if (frmEditForm.ExportName().isEmpty() || !frmEditForm.objExportFormat())
        bolExplicitExportAs = true;
    if (bolExplicitExportAs) {
        const int32_t chosen =
            ShowSaveDialog(frmEditForm, Collection(CapabilityExport), frmEditForm.objExportFormat(), CapabilityExport);
        if (chosen != SaveLoadDone)
            return chosen;
    }
    const SaveLoadRegistration format = frmEditForm.objExportFormat();
    clsISaveLoad& processor = *format->objProcessor;
    processor.SetFormat(format);
    const int32_t result = processor.ExportFile(frmEditForm);
    if (result == SaveLoadFailed) {
        platform::MsgBox(QStringLiteral("The file %1 could not be exported to disk because an error occurred. The "
                                        "error was: %2. The export operation has been aborted.")
                             .arg(frmEditForm.ExportName(), processor.LastErrorDesc()));
        CopyProcessorError(processor);
    }
    return result;
}

bool clsSaveLoadManager::AssignProcessor(SaveLoadForm& frmEditForm, int32_t enuProcessorType,
                                         const QString& strFormatID)
{
    if (enuProcessorType != CapabilitySave && enuProcessorType != CapabilityOpen &&
        enuProcessorType != CapabilityImport && enuProcessorType != CapabilityExport)
        return false;
    for (const SaveLoadRegistration& registration : Collection(enuProcessorType)) {
        if (registration->strFormatID != strFormatID)
            continue;
        if (enuProcessorType == CapabilitySave)
            frmEditForm.SetObjSaveFormat(registration);
        else if (enuProcessorType == CapabilityImport)
            frmEditForm.SetObjImportFormat(registration);
        else if (enuProcessorType == CapabilityExport)
            frmEditForm.SetObjExportFormat(registration);
        return true;
    }
    return false;
}

int32_t clsSaveLoadManager::OpenByFilename(const QString& strFileName, SaveLoadForm*& frmResultingForm)
{
    clsSaveLoadCollection& open = Collection(CapabilityOpen);
    return Internal_OpenByFilename(strFileName, frmResultingForm, open.Items(), open);
}

int32_t clsSaveLoadManager::HandleOpen(SaveLoadForm*& frmResultingForm)
{
    QString fileName;
    QList<SaveLoadRegistration> registrations;
    clsSaveLoadCollection& open = Collection(CapabilityOpen);
    if (const int32_t chosen = ShowOpenDialog(fileName, registrations, open, CapabilityOpen); chosen != SaveLoadDone)
        return chosen;
    return Internal_OpenByFilename(fileName, frmResultingForm, registrations, open);
}

int32_t clsSaveLoadManager::FindHoldingWindow(const QString& strFileName, QString (SaveLoadForm::*nameOf)() const,
                                              const QString& question, const QString& title,
                                              SaveLoadForm*& frmResultingForm, SaveLoadForm*& target)
{
    target = nullptr;
    for (SaveLoadForm* open : m_windows->Forms()) {
        if ((open->*nameOf)() != strFileName)
            continue;
        if (!open->Changed()) {
            frmResultingForm = open;
            return SaveLoadNothingToDo;
        }
        if (platform::MsgBox(question.arg(Quoted(NamePart(strFileName))), platform::MsgButtons::YesNo,
                             platform::MsgIcon::None, title) != platform::vbYes) {
            frmResultingForm = nullptr;
            return SaveLoadCancelled;
        }
        target = open;
    }
    return SaveLoadDone;
}

int32_t clsSaveLoadManager::Internal_OpenByFilename(const QString& strFileName, SaveLoadForm*& frmResultingForm,
                                                    const QList<SaveLoadRegistration>& colLoaders,
                                                    clsSaveLoadCollection& colFiltersCollection)
{
    SaveLoadForm* target = nullptr;
    if (const int32_t held = FindHoldingWindow(strFileName, &SaveLoadForm::Filename,
                                               QStringLiteral("The file %1 is already open. Would you like to reopen "
                                                              "the file from disk? Unsaved changes will be lost."),
                                               QStringLiteral("Reload file from disk?"), frmResultingForm, target);
        held != SaveLoadDone)
        return held;
    const bool isNew = !target && !frmResultingForm;
    SaveLoadForm& form = target ? *target : frmResultingForm ? *frmResultingForm : *m_windows->NewForm();
    form.SetFilename(strFileName);

    SaveLoadRegistration tried;
    int32_t result =
        FirstReader(colLoaders, tried, true, [&form](clsISaveLoad& processor) { return processor.OpenFile(form); });
    if (result == SaveLoadNotThisFormat)
        result = ImportOffer(form, tried);

    if (result == SaveLoadDone || result == SaveLoadOpenedByImport) {
        form.ResetUndo();
        if (result == SaveLoadDone)
            form.SetObjSaveFormat(FindMateRegistration(*colFiltersCollection.Mate, tried, CapabilitySave));
        Keep(form);
        frmResultingForm = &form;
        return result;
    }
    if (result == SaveLoadFailedWithError && tried) {
        QString error = tried->objProcessor->LastErrorDesc();
        platform::MsgBox(QStringLiteral("The file %1 could not be opened because an error occurred. The error was: "
                                        "%2. The open operation has been aborted.")
                             .arg(NamePart(form.Filename()), error));
        CopyProcessorError(*tried->objProcessor);
    }
    Release(&form, isNew);
    frmResultingForm = nullptr;
    return result;
}

int32_t clsSaveLoadManager::ImportOffer(SaveLoadForm& form, SaveLoadRegistration& tried)
{
    form.SetDisplayName(QString());
    form.SetExportName(form.Filename());
    form.SetFilename(QString());
    form.SetExportName(form.ExportName());
    SaveLoadRegistration picked;
    const int32_t line = PickImportFormat(QStringLiteral("The file %1 could not be loaded as a Quorvel script file. "
                                                         "If you would like to import this file, please select an "
                                                         "option from the list below.")
                                              .arg(Quoted(NamePart(form.ExportName()))),
                                          QStringLiteral("Select File Import Option"), picked);
    form.SetObjImportFormat(picked);
    if (!picked)
        return line == -2 ? SaveLoadFailed : SaveLoadCancelled;
    tried = picked;
    picked->objProcessor->SetFormat(picked);
    const int32_t result = picked->objProcessor->ImportFile(form);
    if (result != SaveLoadDone)
        return result;
    form.SetObjExportFormat(FindMateRegistration(Collection(CapabilityExport), picked, CapabilityExport));
    return SaveLoadOpenedByImport;
}

int32_t clsSaveLoadManager::HandleImport(SaveLoadForm*& frmResultingForm)
{
    QString fileName;
    QList<SaveLoadRegistration> registrations;
    if (const int32_t chosen = ShowOpenDialog(fileName, registrations, Collection(CapabilityImport), CapabilityImport);
        chosen != SaveLoadDone)
        return chosen;
    return ImportByFilename(fileName, frmResultingForm, registrations);
}

int32_t clsSaveLoadManager::ImportByFilename(const QString& strFileName, SaveLoadForm*& frmResultingForm,
                                             const QList<SaveLoadRegistration>& registrations)
{
    SaveLoadForm* target = nullptr;
    if (const int32_t held = FindHoldingWindow(
            strFileName, &SaveLoadForm::ExportName,
            QStringLiteral("An imported version of the file %1 is already open. Would you like to re-import the file "
                           "from disk? Unsaved changes will be lost."),
            QStringLiteral("Re-import file from disk?"), frmResultingForm, target);
        held != SaveLoadDone)
        return held;
    const bool isNew = !target && !frmResultingForm;
    SaveLoadForm& form = target ? *target : frmResultingForm ? *frmResultingForm : *m_windows->NewForm();
    form.SetExportName(strFileName);

    SaveLoadRegistration tried;
    const int32_t result = FirstReader(registrations, tried, true,
                                       [&form](clsISaveLoad& processor) { return processor.ImportFile(form); });
    if (result == SaveLoadDone) {
        form.SetObjImportFormat(tried);
        form.SetObjExportFormat(FindMateRegistration(Collection(CapabilityExport), tried, CapabilityExport));
        form.ResetUndo();
        Keep(form);
        frmResultingForm = &form;
        return result;
    }
    if (result == SaveLoadFailedWithError && tried) {
        platform::MsgBox(QStringLiteral("The file %1 could not be imported because an error occurred. The error "
                                        "was: %2. The import operation has been aborted.")
                             .arg(NamePart(strFileName), tried->objProcessor->LastErrorDesc()));
        CopyProcessorError(*tried->objProcessor);
    } else if (result == SaveLoadNotThisFormat) {
        platform::MsgBox(QStringLiteral("The file %1 could not be imported because the file does not match any "
                                        "formats Quorvel knows how to open. You may want to try importing this file "
                                        "via the Import File option on the edit window.")
                             .arg(NamePart(strFileName)),
                         platform::MsgButtons::OK, platform::MsgIcon::None,
                         QStringLiteral("Could not import selected file"));
    }
    Release(&form, isNew);
    frmResultingForm = nullptr;
    return result;
}

int32_t clsSaveLoadManager::OpenDirectToForm(const QString& strFileName, SaveLoadForm*& frmResultingForm)
{
    SaveLoadForm* form = m_windows->NewForm();
    const int32_t result = OpenWithReaders(strFileName, *form);
    if (result == SaveLoadDone) {
        frmResultingForm = form;
        return result;
    }
    m_windows->DiscardForm(form);
    frmResultingForm = nullptr;
    return result;
}

int32_t clsSaveLoadManager::OpenForRun(const QString& strFileName, SaveLoadForm& form)
{
    // A FIFO or a terminal would block the run's start, a device never end its read.
    if (platform::IsIrregularFile(platform::SystemPath(strFileName))) {
        m_lastError = 0;
        m_lastErrorDesc = QStringLiteral("it is not a regular file");
        return SaveLoadFailedWithError;
    }
    if (DocumentHeads::Unknown(strFileName)) {
        m_lastError = 0;
        m_lastErrorDesc = kNoReader;
        return SaveLoadNotThisFormat;
    }
    m_openingForRun = true;
    const auto opened = qScopeGuard([this] { m_openingForRun = false; });
    return OpenWithReaders(strFileName, form);
}

int32_t clsSaveLoadManager::OpenWithReaders(const QString& strFileName, SaveLoadForm& form)
{
    form.SetFilename(strFileName);
    SaveLoadRegistration tried;
    const int32_t result = FirstReader(Collection(CapabilityOpen).Items(), tried, false,
                                       [&form](clsISaveLoad& processor) { return processor.OpenFile(form); });
    if (result == SaveLoadDone) {
        form.SetObjSaveFormat(FindMateRegistration(Collection(CapabilitySave), tried, CapabilitySave));
    } else if (result == SaveLoadFailedWithError && tried) {
        CopyProcessorError(*tried->objProcessor);
    } else if (result == SaveLoadNotThisFormat) {
        m_lastError = 0;
        m_lastErrorDesc = kNoReader;
    }
    return result;
}

QString clsSaveLoadManager::SelectImportFileToString(int32_t& result)
{
    QString fileName;
    QList<SaveLoadRegistration> registrations;
    result = ShowOpenDialog(fileName, registrations, Collection(CapabilityImport), CapabilityImport);
    if (result != SaveLoadDone)
        return {};
    if (registrations.isEmpty()) {
        result = SaveLoadFailedWithError;
        return {};
    }
    return GetImportDataToString(fileName, registrations.first()->strFormatID, result);
}

QString clsSaveLoadManager::GetImportDataToString(const QString& strFileName, const QString& strFormatID,
                                                  int32_t& result)
{
    SaveLoadRegistration registration;
    for (const SaveLoadRegistration& candidate : Collection(CapabilityImport))
        if (candidate->strFormatID == strFormatID) {
            registration = candidate;
            break;
        }
    if (!registration) {
        result = SaveLoadFailedWithError;
        throw RaisedError(int32_t(0x80040003), QStringLiteral("ImportIntoExisting"),
                          QStringLiteral("Could not locate specified format %1 in collection").arg(strFormatID));
    }
    SaveLoadForm* form = m_windows->NewForm();
    form->SetExportName(strFileName);
    form->SetObjImportFormat(registration);
    registration->objProcessor->SetFormat(registration);
    result = registration->objProcessor->ImportFile(*form);
    if (result == SaveLoadFailedWithError)
        platform::MsgBox(QStringLiteral("The file %1 could not be imported by Quorvel because the following error "
                                        "occurred: %2. The import operation has been aborted.")
                             .arg(NamePart(strFileName), registration->objProcessor->LastErrorDesc()));
    const QString text = form->txtEdit();
    m_windows->DiscardForm(form);
    return text;
}

void clsSaveLoadManager::Keep(SaveLoadForm& form)
{
    m_windows->KeepForm(&form);
    form.UpdateTitlebar();
    form.SetFocus();
}

void clsSaveLoadManager::Release(SaveLoadForm* form, bool isNew)
{
    if (isNew)
        m_windows->DiscardForm(form);
}
