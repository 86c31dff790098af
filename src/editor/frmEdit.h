#pragma once
// The editor window: one document's script text with its loop count, undo
// history and resources, shown as a child of the document area.

#include "accessory/AccessoryWindow.h"
#include "accessory/clsPragmaData.h"
#include "documents/DocumentResources.h"
#include "documents/SaveLoadForm.h"
#include "editor/ChangedSpan.h"
#include "editor/EditState.h"
#include "editor/EditWindow.h"
#include "editor/EditorDrop.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;
class QPushButton;
class cMDITabs;
class EditScriptForm;
class EditorKeys;
class clsQuorvelCollection;
class clsREOObject;
class clsStoredFilesByt;
class clsUndo;
class UndoEditControl;

class frmEdit final : public QWidget, public EditWindow, public AccessoryWindow {
    Q_OBJECT
public:
    // What PropertyChanged reports.
    enum ChangeType : int32_t {
        UndoStateChanged = 0,
        TextChanged = 1,
        SelectionChanged = 2,
        PragmaRefreshFinished = 3,
        PragmaRefreshStarting = 4,
        WindowActivated = 5,
    };
    // How a close came about, as Form_QueryUnload is told.
    enum UnloadMode : int16_t { vbFormControlMenu = 0, vbFormCode = 1 };

    // The tab strip (may be absent) is the one above the area the window is shown in.
    explicit frmEdit(cMDITabs* tabs = nullptr, QWidget* parent = nullptr);
    ~frmEdit() override;

    // A new window in the area, maximized or normal as the settings say, with
    // the keyboard focus in its text.
    static frmEdit* CreateNew(QMdiArea& area, cMDITabs* tabs);
    // Shows a window made hidden in the area, as CreateNew shows a new one.
    void ShowIn(QMdiArea& area);

    QPlainTextEdit* txtEdit;
    QCheckBox* chkLoop;
    QLineEdit* txtLoop;
    QLabel* lblTime;

    // The collection document that reads and fills this window.
    std::unique_ptr<clsQuorvelCollection> objCollection;
    // Tab position kept by workspaces.
    int32_t lngTabIndex = 0;
    clsUndo* Undo;
    // The document's resources, under the window's GUID.
    std::shared_ptr<clsStoredFilesByt> StoredFilesByt;

    // The window as a script run and as the collection document read it.
    EditScriptForm& ScriptForm() { return *m_scriptForm; }
    EditCollectionForm& CollectionForm() { return *m_collectionForm; }
    // The window as the file operations drive it.
    SaveLoadForm& DocumentForm() { return *m_collectionForm; }
    // The registrations of the last save or open, import and export.
    SaveLoadRegistration objSaveFormat;
    SaveLoadRegistration objImportFormat;
    SaveLoadRegistration objExportFormat;

    QString Filename() const override { return m_state.Filename(); }
    void SetFilename(const QString& name) override { m_state.SetFilename(name); }
    QString ExportName() const { return m_state.ExportName(); }
    void SetExportName(const QString& name) { m_state.SetExportName(name); }
    QString DisplayName() const override { return m_state.DisplayName(); }
    void SetDisplayName(const QString& name) override { m_state.SetDisplayName(name); }
    bool Changed() const override { return m_state.Changed(); }
    // Unchanged marks the text now as the kept one, which undoing back to unmarks the window again.
    void SetChanged(bool value);
    bool ForceSaveAs() const { return m_state.ForceSaveAs(); }
    void SetForceSaveAs(bool value) { m_state.SetForceSaveAs(value); }
    bool RunSilent() const { return m_state.RunSilent(); }
    void SetRunSilent(bool value) { m_state.SetRunSilent(value); }
    bool WorkspacePropertiesChanged() const override { return m_state.WorkspacePropertiesChanged(); }
    void SetWorkspacePropertiesChanged(bool value) override { m_state.SetWorkspacePropertiesChanged(value); }
    QString strInterOpID() const { return m_state.strInterOpID; }
    void SetStrInterOpID(const QString& id) { m_state.strInterOpID = id; }
    QString GUID() const override { return m_guid; }
    QString FileNamePart() const override { return m_state.FileNamePart(); }
    std::unique_ptr<DocumentNaming> KeepNaming() const override;
    void RestoreNaming(const DocumentNaming& naming) override;
    // The accessory whose script this window holds, if any (frmEditAccessory.cpp).
    bool IsREOObject() const { return m_reoObject != nullptr; }
    std::shared_ptr<clsREOObject> REO_Object() const override { return m_reoObject; }
    void SetREO_Object(std::shared_ptr<clsREOObject> object) override;
    // The settings in the script's PRAGMA blocks.
    clsPragmaData& PragmaObject() override { return m_pragma; }
    // Reads the PRAGMA blocks of an accessory's script again when forced or
    // when its last run asked for it; a fault goes to the main window's panel.
    void RefreshPragma(bool bolForced = false) override;
    // Runs the pragma refresh of an accessory's window; set by the host of the interpreter.
    using PragmaReader = std::function<void(frmEdit& window, bool bolForced)>;
    static void SetPragmaReader(PragmaReader reader);
    // Opens the set-up of the accessory's name and icon.
    QPushButton* cmdButtonName = nullptr;
    static QString WhoAmI() { return QStringLiteral("FrmEdit"); }

    // The script text with CR LF line breaks, and its selection counted the same way.
    QString Text() const override;
    // Replaces the whole text as one undo step.
    void SetText(const QString& text) override;
    int32_t SelStart() const;
    int32_t SelLength() const;
    QString SelText() const;
    // Selects a span given in CR LF offsets (a go-to, an error location).
    void SetSelection(int32_t start, int32_t length);

    // The stored files of this window's own key.
    QList<Attachment> StoredFiles() const override;
    // No name, no change, no text and no resources: a document can be opened into it.
    bool IsVirgin() const;

    // To the top of the document area.
    void Activate() override;
    // Shows this window's tab.
    void RevealInMain();
    // The close question for a close by the user; Cancel comes back set when
    // the window is to stay.
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode);
    // Shows or hides the tab strip as the tab settings say for this window's state.
    void ConfigureTabs();
    void TakeUndoSnapShot();
    void DisableUndo();
    void EnableUndo();
    void ResetUndo();
    // Marks the document changed (not while the window loads).
    void FileChanged();
    void UpdateTitlebar() override;
    // The document was saved under Filename.
    void FileSaved();

    bool Visible() const override { return isVisible(); }
    void ShowInWindowState() override;
    // A window outside the document area goes with its closing.
    void Unload() override;

    // Resources and drops (frmEditResources.cpp).
    QPushButton* cmdResources = nullptr;
    // The add operations on this document's resources; each addition marks it changed.
    DocumentResources Resources();
    // Replaces the selected script text; CR LF, LF, CR and the line and
    // paragraph separators of other programs (PastedText) are line breaks.
    void ReplaceSelection(const QString& text);
    // Takes the files as if they were dropped on the text; asText as with Ctrl held.
    void DropFiles(const QList<EditorDrop::Item>& items, bool asText);

signals:
    void PropertyChanged(int32_t lngChangeType);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Placement is kept by workspaces.
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void chkLoop_Click();
    void txtLoop_Change();
    void txtEdit_Change(int position, int charsRemoved, int charsAdded);
    void txtEdit_SelChange();
    // Whether the text is the kept one again, compared where it changed since.
    bool TextIsKept() const;
    void InstallResourceControls();
    void cmdResources_Click();
    void InstallAccessoryControls();
    void cmdButtonName_Click();
    void objPragmaData_DataChange(int32_t key, const QVariant& value);
    // The frame around this window in the document area, if any.
    QMdiSubWindow* SubWindow() const;

    EditState m_state;
    QString m_guid;
    QPointer<cMDITabs> m_tabs;
    clsPragmaData m_pragma;
    std::shared_ptr<clsREOObject> m_reoObject;
    UndoEditControl* m_undoControl = nullptr;
    EditorKeys* m_keys = nullptr;
    std::unique_ptr<EditScriptForm> m_scriptForm;
    std::unique_ptr<SaveLoadForm> m_collectionForm;
    EditorDropTarget* m_dropTarget = nullptr;
    bool m_loading = false;
    // The text when the window was last marked unchanged, and whether anything
    // besides the text (loop, attachments, a script's mark) changed since.
    QString m_keptText;
    ChangedSpan m_changedSinceKept;
    bool m_changedBesidesText = false;
    bool m_unloaded = false;
    int16_t m_unloadMode = vbFormControlMenu;
    int32_t m_reportedSelStart = -1;
    int32_t m_reportedSelLength = -1;
};
