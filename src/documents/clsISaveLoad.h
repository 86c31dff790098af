#pragma once
// The interface of a format processor: it registers the file types it handles
// and reads or writes the file named by the window it is handed. Every
// operation answers a SaveLoadResult and leaves a failure in LastError and
// LastErrorDesc, and a report for the user in ResultMessage.

#include "documents/SaveLoadTypes.h"

class SaveLoadForm;
class SaveLoadWindows;
class WorkspaceArea;
class clsSaveLoadManager;

class clsISaveLoad {
public:
    virtual ~clsISaveLoad() = default;

    virtual QString ResultMessage() const = 0;
    virtual void SetMyManager(clsSaveLoadManager* manager) = 0;
    virtual int32_t LastError() const = 0;
    virtual QString LastErrorDesc() const = 0;
    // Binds the name the user chose and the registration to the window; a
    // result other than 0 refuses them.
    [[nodiscard]] virtual int32_t GrantNameAndSaveObject(const QString& strFileName, SaveLoadForm& frmEditForm,
                                                         const SaveLoadRegistration& objRegObj) = 0;
    // The same for the workspace of the main window.
    [[nodiscard]] virtual int32_t GrantNameAndSaveObject(const QString& strFileName, WorkspaceArea& frmMainForm,
                                                         const SaveLoadRegistration& objRegObj) = 0;
    // The registration the processor acts for.
    virtual SaveLoadRegistration Format() const = 0;
    virtual void SetFormat(SaveLoadRegistration registration) = 0;
    // Adds its file types of that capability bit to the collection.
    virtual void Register(int32_t bit, clsSaveLoadCollection& collection) = 0;
    [[nodiscard]] virtual int32_t SaveFile(SaveLoadForm& frmEditForm) = 0;
    // Whether a script saved in this format keeps every character; one that
    // keeps it in code page 1252 writes the characters the page lacks as '?'.
    virtual bool KeepsEveryCharacter() const = 0;
    // NotThisFormat when the file is not this processor's.
    [[nodiscard]] virtual int32_t OpenFile(SaveLoadForm& frmEditForm) = 0;
    // Whether the window's content can be kept in this format; when not, the
    // reason is a short clause for the user.
    virtual bool ValidateSaveability(SaveLoadForm& frmEditForm, QString& strReason) = 0;
    [[nodiscard]] virtual int32_t ImportFile(SaveLoadForm& frmEditForm) = 0;
    [[nodiscard]] virtual int32_t ExportFile(SaveLoadForm& frmEditForm) = 0;
    // Reads the workspace file named by the main window into new editor windows.
    [[nodiscard]] virtual int32_t OpenWorkspace(WorkspaceArea& frmMainForm, SaveLoadWindows& objEditWindows) = 0;
    // Writes the open editor windows to the main window's workspace file.
    [[nodiscard]] virtual int32_t SaveWorkspace(WorkspaceArea& frmMainForm, SaveLoadWindows& objEditWindows) = 0;
};
