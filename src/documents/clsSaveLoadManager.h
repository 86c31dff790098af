#pragma once
// The program's file-operations manager: it owns the format processors and
// their registrations, builds the file dialogs from them, and runs the save,
// open, import and export flows that move documents between files and editor
// windows.

#include "documents/SaveLoadTypes.h"
#include "platform/FileDialog.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class SaveLoadForm;
class SaveLoadScripts;
class SaveLoadWindows;
class WorkspaceArea;

class clsSaveLoadManager {
public:
    // The test-slip import reads printer descriptions, which this layer does
    // not know: the composition hands it in.
    clsSaveLoadManager();
    explicit clsSaveLoadManager(std::unique_ptr<clsISaveLoad> testSlipImport);
    ~clsSaveLoadManager();
    clsSaveLoadManager(const clsSaveLoadManager&) = delete;
    clsSaveLoadManager& operator=(const clsSaveLoadManager&) = delete;

    // The interpreter the printer file export runs and the import formats with.
    void SetScripts(std::shared_ptr<SaveLoadScripts> scripts) { m_scripts = std::move(scripts); }
    SaveLoadScripts* Scripts() const { return m_scripts.get(); }
    // The editor windows the flows open documents into; not owned.
    void SetWindows(SaveLoadWindows* windows) { m_windows = windows; }
    // The registrations of one capability bit (SaveLoadCapability).
    clsSaveLoadCollection& Collection(int32_t bit);

    int32_t LastError() const { return m_lastError; }
    QString LastErrorDesc() const { return m_lastErrorDesc; }

    // Saves the window in its format, asking for a name and a format when it
    // has none, when that format no longer fits, or when asked to.
    [[nodiscard]] int32_t HandleSave(bool& bolExplicitSaveAs, SaveLoadForm& frmEditForm,
                                     SaveTrigger trigger = SaveTrigger::User);
    // Exports the window to its export file, asking for one when it has none or when asked to.
    [[nodiscard]] int32_t HandleExport(bool& bolExplicitExportAs, SaveLoadForm& frmEditForm);
    // Binds the first registration with the format id of the collection of
    // type 1 (save), 2 (open), 4 (import) or 8 (export) to the window.
    bool AssignProcessor(SaveLoadForm& frmEditForm, int32_t enuProcessorType, const QString& strFormatID);

    // Opens a file chosen in the open dialog; the window, when given, receives
    // it, otherwise a new one does. frmResultingForm is where it ended up.
    [[nodiscard]] int32_t HandleOpen(SaveLoadForm*& frmResultingForm);
    [[nodiscard]] int32_t OpenByFilename(const QString& strFileName, SaveLoadForm*& frmResultingForm);
    // Imports a file chosen in the import dialog.
    [[nodiscard]] int32_t HandleImport(SaveLoadForm*& frmResultingForm);
    // Opens the file into a new window that is neither shown nor added to the
    // open windows; the caller owns it (SaveLoadWindows::DiscardForm or KeepForm).
    [[nodiscard]] int32_t OpenDirectToForm(const QString& strFileName, SaveLoadForm*& frmResultingForm);
    // Opens the file into the caller's form, which no window shows: a file
    // whose first bytes no reader knows is refused without reading the rest.
    [[nodiscard]] int32_t OpenForRun(const QString& strFileName, SaveLoadForm& form);
    // True while OpenForRun reads: a damaged document is then refused, as
    // what could be read of it is not the file asked for.
    bool OpeningForRun() const { return m_openingForRun; }
    // The script text an import of the file in that format gives, without
    // opening a document.
    QString GetImportDataToString(const QString& strFileName, const QString& strFormatID, int32_t& result);
    // The same for a file chosen in the import dialog, in the format of its entry.
    QString SelectImportFileToString(int32_t& result);

    // Saves the open windows as the main window's workspace, asking for a file
    // and a format when there is none or when asked to.
    [[nodiscard]] int32_t HandleWorkspaceSave(bool& bolExplicitSaveAs, WorkspaceArea& frmMainForm);
    // Opens the named workspace over the open documents, or one chosen in the
    // open dialog once every open document is closed.
    [[nodiscard]] int32_t HandleWorkspaceOpen(WorkspaceArea& frmMainForm, const QString& strFileName);
    // Offers to save a workspace whose windows changed: NothingToDo when there
    // was nothing to ask or the answer was No, Cancelled, or the save's result.
    [[nodiscard]] int32_t PromptWorkspaceSave(WorkspaceArea& frmMainForm, bool bolCancelEnabled);

private:
    // Tries each reader of documents on the file until one opens it into form.
    int32_t OpenWithReaders(const QString& strFileName, SaveLoadForm& form);
    QList<platform::FileDialogFilter> BuildFilterString(clsSaveLoadCollection& collection, SaveLoadForm* form);
    static QList<SaveLoadRegistration> FilterByDialogIndex(clsSaveLoadCollection& collection, int32_t index);
    static SaveLoadRegistration FindByDialogIndex(clsSaveLoadCollection& collection, int32_t index);
    static SaveLoadRegistration FindMateRegistration(const clsSaveLoadCollection& collection,
                                                     const SaveLoadRegistration& registration, int32_t bits);
    // What a save dialog names: the window whose formats it offers (none:
    // all), the name it proposes, the name whose base it proposes when there
    // is none, and the binding of the chosen name and registration.
    struct SaveDialogTarget {
        SaveLoadForm* form;
        QString source;
        QString other;
        std::function<int32_t(const QString&, const SaveLoadRegistration&)> grant;
    };
    int32_t ShowSaveDialog(SaveLoadForm& form, clsSaveLoadCollection& collection, const SaveLoadRegistration& current,
                           int32_t bit);
    int32_t ShowWorkspaceSaveDialog(WorkspaceArea& area, const SaveLoadRegistration& current);
    int32_t RunSaveDialog(const SaveDialogTarget& target, clsSaveLoadCollection& collection,
                          const SaveLoadRegistration& current, int32_t bit);
    int32_t ShowOpenDialog(QString& fileName, QList<SaveLoadRegistration>& registrations,
                           clsSaveLoadCollection& collection, int32_t bit);
    // The 0-based line picked (-1 cancelled, -2 cancel all) and its registration.
    int32_t PickImportFormat(const QString& prompt, const QString& caption, SaveLoadRegistration& registration);
    void CopyProcessorError(const clsISaveLoad& processor);

    // Finds the open window whose nameOf is the file. An unchanged one is the
    // result (NothingToDo); a changed one is the target when the user agrees
    // to the question (Cancelled otherwise). Done means go on with target.
    int32_t FindHoldingWindow(const QString& strFileName, QString (SaveLoadForm::*nameOf)() const,
                              const QString& question, const QString& title, SaveLoadForm*& frmResultingForm,
                              SaveLoadForm*& target);
    int32_t Internal_OpenByFilename(const QString& strFileName, SaveLoadForm*& frmResultingForm,
                                    const QList<SaveLoadRegistration>& colLoaders,
                                    clsSaveLoadCollection& colFiltersCollection);
    int32_t ImportOffer(SaveLoadForm& form, SaveLoadRegistration& tried);
    int32_t ImportByFilename(const QString& strFileName, SaveLoadForm*& frmResultingForm,
                             const QList<SaveLoadRegistration>& registrations);
    // Closes every open document, asking to save the changed ones; false when
    // the user cancelled or a save failed.
    bool CloseAllForWorkspace(WorkspaceArea& area);
    // Shows the failure of a workspace save.
    void ReportWorkspaceSaveFailure(const clsISaveLoad& processor);
    // Brings a window the flow opened into the open windows.
    void Keep(SaveLoadForm& form);
    // Releases a window the flow made, unless it is the caller's.
    void Release(SaveLoadForm* form, bool isNew);

    SaveLoadWindows* m_windows = nullptr;
    std::shared_ptr<SaveLoadScripts> m_scripts;
    std::vector<std::unique_ptr<clsISaveLoad>> m_processors;
    std::array<clsSaveLoadCollection, 6> m_collections;
    int32_t m_lastError = 0;
    QString m_lastErrorDesc;
    bool m_openingForRun = false;
};
