#pragma once
// The main window: the document area with its tabs, the command panel, the
// return-data panel, menus, toolbar and status bar, and the host of the
// connection, the interpreter and the messages of other running copies.

#include "InstanceMessagesHost.h"
#include "comm/ConnectionOwnership.h"
#include "core/clsMainWindowServices.h"
#include "documents/SaveLoadTypes.h"
#include "editor/mdlKeyboardHook.h"
#include "mainwindow/BusyState.h"
#include "mainwindow/DroppedFiles.h"
#include "mainwindow/HostRequests.h"
#include "options/OptionsMainWindow.h"
#include "usb/UsbDeviceDetail.h"
#include "usb/UsbReportTree.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QSplitter;
class QStatusBar;
class QTextEdit;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QTabWidget;
class QCheckBox;
class QPushButton;
class PortStatusText;
class cMDITabs;
class AccessoryEditorWindows;
class UtilityBarControl;
class clsREOManager;
class DocumentWindows;
class RecentFiles;
class SaveLoadForm;
class WorkspaceWindows;
class clsCommuncation;
class ConversionSession;
class frmOptions;
class clsPrinter;
class clsExplain;
class DirectFileFeed;
class clsFindReplace;
class frmConvert;
class frmGoto;
class QuickCommands;
class clsFormatter;
class InstanceMessages;
namespace platform {
class SessionEndSequence;
}
namespace SessionRecovery {
class LeftCopies;
class RunCopies;
struct LeftCopy;
} // namespace SessionRecovery
class ReturnDataPanel;
class ScriptIdleCheck;
class clsScriptProcessor;
class clsSingleStoredFileByt;
class clsTransferSpeed;
class frmEdit;
class frmExecuteScript;
class frmUploadFile;
struct UploadWindowHost;
class FrmEmu;
class HelpWindow;
class QDate;
class FileLoadProgress;
class ExecuteScriptDisplay;
struct CommandPanelNode;
struct UploadWindowHost;
namespace platform {
class InstanceMessenger;
class UsbPrinterWatch;
struct UsbPrinterRoots;
} // namespace platform

class frmMain final : public QMainWindow,
                      public clsMainWindowServices,
                      public InstanceMessagesHost,
                      public KeyboardHookHost,
                      public HostRequestTarget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Binds the window to the registry, starts taking messages from other
    // running copies and restores its kept placement; the window stays hidden.
    void Form_Load();
    // Shows the window in its kept state.
    void ShowKeptPlacement();

    void AddText(const QString& strData, const QString& strFontName, int16_t intFontSize, bool bolFontBold,
                 bool bolFontItalic, bool bolFontUnderline, int32_t lngFontColor, int16_t intAlignment,
                 bool bolForceCRLF) override;
    void RefreshComStatus() override;
    bool QueryUnload() override;
    bool SaveForTerminate() override;
    void EmergencyExit() override;
    bool IsShuttingDown() const override { return m_unloaded; }
    QString StatusText() const override;
    void SetStatusText(const QString& text) override;

    // Closes every editor window with its save prompt; false when the user cancelled.
    bool Close_All();

    // The active MDI child when it is an editor window.
    frmEdit* ActiveEditor() const;
    // A new numbered editor window, made active.
    frmEdit* CreateNewEditForm();
    // A new empty editor at start-up when the settings ask for one.
    void HandleNewDocAtStartup();
    // Runs the active editor's script (or its selection) against the transmit port.
    void Transmit();

    // Shows posted bytes in the panel: format -1 takes the panel's own
    // format, 9 draws them as a picture, 255 shows them as plain text.
    void PostDataByt(const QByteArray& data, int32_t length, const QString& caption, const QString& commandText,
                     int32_t format);

    bool ScriptRunning() const override;
    void PauseScript() override;
    void CancelPrint() override;
    void SetMenuCaption(const QString& menu, int index, const QString& caption) override;

    QString GetPrinterGUIDFromName(const QString& name) const override;
    QString CurrentPrinterType() const override;
    bool SetCurrentPrinterByGUID(const QString& guid) override;
    QString CurrentPrinterName() const override;
    QStringList CurrentWidthOptions() const override;
    QString PrinterWidth() const override;
    void SetPrinterWidth(const QString& width) override;
    int32_t PickFromList(const mdlGeneral::PickListRequest& request) override;
    void ClearReturnData() override;
    uint32_t WindowIdentifier() const override;
    void ActiveChildFileChanged() override;
    bool DebugChecked() const override;
    // The console placeholder (frmMainConsole.cpp).
    void RunConsole() override;
    // The kiosk upload window, modal (frmMainKioskUpload.cpp).
    void ShowKioskUpload() override;
    // The printer memory tools (frmMainMemoryTools.cpp): the node browser and
    // the tag manager, both modal.
    void ShowNodeBrowser() override;
    void ShowTagManager();

    bool IsAvailable() const override;
    bool RequestClose() override;
    // The end of the session or the system (frmMainSessionEnd.cpp): follows
    // the session manager from now on.
    void WatchSessionEnd();
    // Each request to end: the unsaved documents are kept as recovery copies
    // first; work under way is stopped, and the window closes as the user's
    // close would once it has unwound. A second request, or no answer in
    // time, closes it without questions.
    void EndSession();
    // Offers the recovery copies that ended runs left: open, discard or keep them.
    void OfferRecoveryCopies();

private:
    void CloseWithoutQuestions();
    // Reads the copy where the start listed it and opens it in an editor of
    // its own: empty once it is open whole, otherwise why not.
    QString OpenRecoveryCopy(const SessionRecovery::LeftCopies& left, const SessionRecovery::LeftCopy& copy);
    platform::SessionEndSequence* m_sessionEnd = nullptr;
    std::unique_ptr<SessionRecovery::RunCopies> m_recoveryCopies;

public:
    // Command-line execution and files handed over by other copies (frmMainExecute.cpp).
    // Runs the file's script without showing a window; false when the file
    // could not be opened or the run failed (the user has been told why).
    [[nodiscard]] bool ExecuteFile(const QString& strFileName);
    // The runs' progress shows on that display from here on, in place of the
    // window's own (a command-line run's window, shown by a copy of the
    // program); it stays until this window has gone.
    void ShowRunProgressOn(ExecuteScriptDisplay& display);
    // Opens the files that other copies handed over; started by the start-up.
    QTimer* tmrEnableTimer = nullptr;

    // Printing of the active document and of the return-data panel (frmMainPrinting.cpp).
    void PrintActiveDocument();
    void PrintReturnData();
    // Saves the last posted bytes to a file the user chooses.
    void SaveLastPostedData();
    // The Ctrl form of the same item: the data become a resource of the active document.
    void CreateResourceFromLastPosted();
    // Documents and their files (frmMainFiles.cpp).
    void tbrToolbar_ButtonClick(const QString& button) override;
    bool SaveRunningDocument() override;
    // Opens the file as the recent-files list does; false when it did not open.
    bool OpenDocument(const QString& fileName);
    // Saves the editor's document, asking for a name when it has none or
    // saveAs; the file operation's result.
    int32_t SaveDocument(frmEdit& editor, bool saveAs, SaveTrigger trigger = SaveTrigger::User);
    void LoadRecentFiles();
    void AfterFileOpen(int32_t result, SaveLoadForm* form) override;
    std::unique_ptr<WorkScope> BeginWork(WorkKind work, std::function<void()> stop) override;

    // Workspaces (frmMainWorkspace.cpp).
    // Opens the named workspace over the open documents, or one the user picks
    // (after closing them) when the name is empty.
    void OpenWorkspace(const QString& fileName);
    void SaveWorkspace(bool saveAs);
    // Offers to save a changed workspace; the file operation's result.
    int32_t PromptWorkspaceSave();
    // The workspace file and format, and the editor windows' places; exists once loaded.
    WorkspaceWindows& Workspace() { return *m_workspace; }

    // This copy's messages to and from the other running copies; exists once loaded.
    platform::InstanceMessenger& Messenger() { return *m_messenger; }

    // The one connection object; every window reaches the port through it.
    std::unique_ptr<clsCommuncation> clsIO;
    // The shared interpreter, taken from the registry at load.
    std::shared_ptr<clsScriptProcessor> objScriptProcessor;
    QMdiArea* mdiArea;
    // The document tabs above the MDI area.
    cMDITabs* objTabs;
    // The current printer's command snippets.
    QTreeWidget* lstCommands;
    QTextEdit* txtReturnData;
    QStatusBar* stbStatus;
    QMenu* mnuReturnData = nullptr;
    // One item per listed printer profile, by its menu position.
    QMenu* mnuPrinters = nullptr;
    QToolBar* tbrToolbar = nullptr;
    // The transmit-port popup of the toolbar's port button.
    QMenu* mnuTransmitPorts = nullptr;

    // The emulator window behind "Emulation Mode" (frmMainEmulator.cpp).
    // Loaded on first use, and kept while the program runs.
    FrmEmu* EmulatorWindow();
    void ShowEmulatorWindow();
    // The editor a Transmit runs: the active one, or the last one active while
    // another window (the emulator's, showing a printout) is in front.
    frmEdit* TransmitEditor() const;
    // After a transmission to the emulator: a page it has not finished is
    // named in the panel, with what finishes it.
    void NoteUnfinishedEmulatorPage();
    // A first start's new document: ready for one line of text that Transmit
    // prints on the emulator.
    void OfferFirstPrintout();
    // The Edit menu's "Insert Resource" submenu: the active document's
    // resource names, and "More..." for the rest (frmMainResources.cpp).
    QMenu* mnuResource = nullptr;

    // The "Emulator Context" menu of the emulator window's printout.
    QMenu* mnuEmu = nullptr;
    // Passes USB printers that arrive and go (found below the roots) to the connection.
    void WatchUsbPrinters(const platform::UsbPrinterRoots& roots);

    // Help (frmMainHelp.cpp): the Help menu, its help window, and F1 at the caret.
    QMenu* mnuHelp = nullptr;
    // Adds "&Dedication..." to the Help menu when today is one of its days.
    void OfferDedication(const QDate& today);
    void ShowDedication() override;
    // Opens the help of the command at the active editor's caret.
    void ShowHelpForWordAtCaret();

signals:
    // The window has stored its placement; the program's shutdown follows.
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* BuildDocumentArea();
    void RestorePlacement();
    void StorePlacement();
    void RecordNormalPlacement();
    void Form_Unload();
    void BuildReturnDataMenu();
    void BuildDocumentMenus();
    void AddCtrlF4DocumentClose();
    void AddFileCommands(QMenu* file);
    void AddWorkspaceCommands(QMenu* file);
    void ShowWorkspaceButtons(bool shown);
    void AfterWorkspaceOpen(int32_t result);
    void ImportDocument();
    void ExportDocument();
    // Appends the report of the last operation of the registration's processor to the panel.
    void ShowResultMessage(const SaveLoadRegistration& registration);
    void UpdateDocumentCommands();
    void ConnectPrinterEvents();
    // Opens the transmit port again under changed settings, once no other work owns it.
    void ReopenTransmitPort();
    void ListPrinter(int16_t MenuPositionIndex, const QString& Caption);
    void InsertCommand(QTreeWidgetItem* node);
    // The script text of a command of the panel; empty for a category or nothing.
    QString CommandOfPanelEntry(const QTreeWidgetItem* node) const;
    void SelectPrinter(int16_t MenuPositionIndex);
    void MarkCurrentPrinter();
    void ShowCommandPanel(const QList<CommandPanelNode>& nodes);
    void BuildToolbar();
    // The printer width button and the pictures of every button (frmMainToolbar.cpp).
    void CompleteToolbar();
    // Asks which of the current printer's paper widths is in use.
    void AskPrinterWidth();
    void FillTransmitPortsMenu();
    void SelectTransmitPort(const QString& port);
    void AskAboutOccupiedPort(const QString& port, const QString& printerName);
    // Names a USB printer (its interface path in text) by the printer profile that claims it.
    void NameUsbPrinter(QString& text, QString& guid) const;
    void ConcatSignalData(int32_t code, int32_t count);
    // Updates (frmMainUpdates.cpp): the Help menu's updater item and the check at load.
    static QString UpdaterProgram();
    void BuildUpdateCommands();
    void StartUpdateCheck();
    void SetupHandOffTimer();
    void BuildPrintingCommands();
    int32_t RunScriptOf(frmEdit& editor, bool useSelection, BusyState::Work work);
    void tmrEnableTimer_Timer();

    // The script's printer dialogue (frmMainScriptDialogue.cpp).
    void ConnectScriptDialogue();
    void ExplainSelection();
    std::unique_ptr<clsExplain> m_explain;
    void BuildEmulatorMenus();
    void ExportEmulatorPrintout(bool bitmap);
    void SendFileDirectlyToEmulator();

    void BuildHelpCommands();
    HelpWindow* m_helpWindow = nullptr;
    void BuildResourceMenu(QMenu* edit);
    void RefreshResourceMenu();

    // Font editor (frmMainGlyphora.cpp): the Tools menu's item that starts Glyphora.
    static QString FontEditorProgram();
    void BuildFontEditorCommand();

    // Printer status and parameters (frmMainEnquiry.cpp): their Tools menu items.
    void BuildStatusCommands();
    QAction* m_parametersAction = nullptr;
    QAction* m_statusEnquiryAction = nullptr;
    QAction* m_pollStatusAction = nullptr;

public:
    // USB device report (frmMainUsbReport.cpp): the Tools menu's item that opens
    // the report window on what the enumeration finds, named by the tables;
    // the computer's own unless replaced here.
    void SetUsbReportSources(UsbEnumeration enumeration, UsbNameTables names);

private:
    void BuildUsbReportCommand();
    UsbEnumeration m_usbEnumeration;
    UsbNameTables m_usbNames;
    // Graphics conversion (frmMainGraphics.cpp): the Tools menu's conversion
    // window, whose options last the whole run.
    void BuildGraphicsCommands();
    void ShowGraphicsConversion();
    std::shared_ptr<ConversionSession> m_graphicsConversion;
    // The VKQ window (frmMainVkq.cpp): its Tools menu item.
    void BuildVkqCommand();
    // The utilities window (frmMainUtilities.cpp): its Tools menu item.
    void BuildUtilitiesCommand();
    // The upload window (frmMainUpload.cpp): its Tools menu item and toolbar button.
    void BuildUploadCommands();
    QPointer<frmUploadFile> m_uploadWindow;

public:
    void ShowUploadWindow();
    // What the upload window and the direct uploads use of this window.
    UploadWindowHost UploadHost();

private:
    // Direct uploads (frmMainDirectUpload.cpp): a script's stored files, files
    // dropped on the toolbar, the printer's test slips and the Ctrl form of the
    // upload commands, sent by the upload window without its lists.
    void BuildDirectUploads();
    // The upload window, or with Ctrl held a file sent directly.
    void UploadCommand();
    void AskAndUploadFileDirectly();
    // The script error the upload leaves for the command that handed the file over.
    int32_t UploadStoredFile(clsSingleStoredFileByt& storedFile, const QString& caption);
    int32_t UploadFileDirectly(const QString& fileName);
    // The same without asking whether other work is under way.
    int32_t SendFileDirectly(const QString& fileName);
    void PrintTestSlip(int32_t kind);
    // Drops on the toolbar and on the window (frmMainDrops.cpp).
    void BuildDrops();
    void OpenDropped(const DroppedFiles::Item& item);
    void OpenDroppedFiles(const DroppedFiles& dropped);
    std::optional<BusyState::Scope> DroppingSeveral(qsizetype count, bool& stopped);
    // Capture (frmMainCapture.cpp): the Tools menu's capture window.
    void BuildCaptureCommand();

    // Port status panel and detection (frmMainPortStatus.cpp).
    void BuildPortStatusPanel();
    void RefreshPortStatusPanel();
    void DetectPrinter();
    QTabWidget* sstPortStatusTabs = nullptr;
    QCheckBox* chkLockUSB = nullptr;
    // Shows at once what the serial printer has sent, without waiting for the end of its data.
    QPushButton* cmdPollSerial = nullptr;
    QLabel* m_portNameStatus = nullptr;
    QLabel* m_lineStatus = nullptr;
    QLabel* m_writtenStatus = nullptr;
    QLabel* m_writeRateStatus = nullptr;
    std::unique_ptr<PortStatusText> m_portStatusText;

public:
    // Editor tools (frmMainEditTools.cpp): find and replace, go to, the code
    // keypad, the caret panel and the quick command box.
    void SetCaretPositionText(const QString& text) override;
    void PopupEditMenu(const QPoint& position) override;
    clsFindReplace* objFindReplace = nullptr;
    QComboBox* CmbRecentCommands = nullptr;

private:
    // The menu bar's menu of that caption, made before Help when it is missing.
    QMenu* TopMenu(const QString& caption);
    QWidget* BuildCommandPanel();
    void BuildEditTools();
    void FindNextIn(const QString& what, int32_t flags);
    void ReplaceIn(const QString& what, const QString& with, int32_t flags);
    void ReplaceAllIn(const QString& what, const QString& with, int32_t flags);
    void SendQuickCommand();
    // Runs a script against the transmit port with the current printer, the
    // progress window and the run state around it.
    int32_t RunFramed(BusyState::Work work, const std::function<int32_t(clsPrinter*)>& run);
    QLabel* m_caretStatus = nullptr;
    QPointer<frmGoto> m_goto;
    QPointer<frmConvert> m_convert;
    std::unique_ptr<QuickCommands> m_quickCommands;

    QSplitter* m_splitter;
    QSplitter* m_commandSplitter;
    std::unique_ptr<HostRequests> m_hostRequests;
    QAction* m_transmitAction = nullptr;
    QAction* m_runAction = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QLabel* m_printerStatus;
    QLabel* m_portStatus;
    QLabel* m_rateStatus;
    std::unique_ptr<clsTransferSpeed> m_transferSpeed;
    int32_t m_concatPieces = 0;
    std::unique_ptr<clsFormatter> m_formatter;
    std::unique_ptr<ReturnDataPanel> m_returnData;
    frmExecuteScript* m_progressWindow = nullptr;
    // Runs show their progress elsewhere, whether this window shows or not.
    bool m_progressShownElsewhere = false;
    std::unique_ptr<ScriptIdleCheck> m_idleCheck;
    std::unique_ptr<platform::InstanceMessenger> m_messenger;
    std::unique_ptr<InstanceMessages> m_instanceMessages;
    bool m_openingHandedOver = false;
    platform::UsbPrinterWatch* m_usbWatch = nullptr;
    std::unique_ptr<DocumentWindows> m_documents;
    std::unique_ptr<RecentFiles> m_recentFiles;
    std::unique_ptr<WorkspaceWindows> m_workspace;
    QMenu* m_recentMenu = nullptr;
    // The frame's corner and the client size while the window was last neither
    // maximized nor minimized.
    QRect m_normalPlacement;
    // A newly chosen printer's width question is open.
    bool m_widthUnsettled = false;
    bool m_unloaded = false;
    // Every work under way that pumps events; actions ask it before they act.
    BusyState m_busy;
    // The last file sent directly to the emulator; it holds its work while its
    // blocks go, and goes before the account of work does.
    std::unique_ptr<DirectFileFeed> m_emulatorFeed;
    // Work on the transmit port: counted for as long as it lives, and the
    // connection's owner meanwhile, when nobody else owns it.
    struct PortWork final : BusyState::Scope {
        PortWork(BusyState& busy, BusyState::Work work, const QString& port, std::function<void()> stop,
                 ConnectionOwnership& connection, const QObject* window);
        ConnectionOwnership::Claim claim;
    };
    // A work that opens a window of its own names it: what is delivered to
    // the window is the work's own use of the connection.
    PortWork Working(BusyState::Work work, std::function<void()> stop, const QObject* window = nullptr);
    // True when work is under way; the user has been told that, and why the
    // action must wait for its end.
    bool RefusedWhileBusy(const QString& refusal);
    // The refusal of anything more for the printer while work is under way.
    inline static const QString kSendRefusal = QStringLiteral("Nothing else can be sent to the printer");
    // Tells the user once per spell of work that the connection was refused to
    // code that did not own it: a timer that asks again and again shows one box.
    void TellUseRefused(const QString& owner);
    bool m_useRefusalTold = false;
    // The commands that would be refused while work runs; they are disabled
    // meanwhile, over whatever enables them otherwise.
    QActionGroup* m_portCommands = nullptr;
    void RefusedDuringWork(QAction* command);
    // Long file loads count as work while their display shows; false gives
    // the display back as it was installed.
    void WatchFileLoads(bool watched);
    std::function<std::unique_ptr<FileLoadProgress>()> m_fileLoadDisplay;

    // A close came during work the user let stop; it follows once the work has unwound.
    bool m_closeWhenIdle = false;
    // Work is under way, or a modal window whose loop is on the stack.
    bool Busy() const;
    void StopWorkForClose();
    // Saves or drops the changed documents as the user answers; closes them too when close.
    bool OfferToSaveDocuments(bool close);
    // A document closed while its script runs asks first: on Yes the run stops,
    // and its window closes after it (true).
    bool AskToStopRunForClose(const frmEdit& document);
    void CloseAllDocuments();
    void CloseIfAsked();
    // Another copy's shutdown request has passed the save prompts already.
    bool m_closeApproved = false;
    FrmEmu* m_emulatorWindow = nullptr;

public:
    // Accessory scripts (frmMainAccessory.cpp): utility-bar buttons and port aliases.
    std::unique_ptr<clsREOManager> objREOManager;
    UtilityBarControl* tbrUtilibar = nullptr;
    // Loads both accessory folders at start-up and orders the bar once.
    void SetupREOObjects();
    // Runs an accessory's script with the window disabled meanwhile.
    void RunREOObject(frmEdit& editor);
    // Shows an accessory's hidden script window in the document area.
    void DisplayREOObject(frmEdit& editor);

private:
    void BuildAccessories();
    void AddPortAliases();
    void PopupUtilibarMenu(const QPoint& position);
    // Makes a button of a command chosen from the quick command list.
    void NewButtonFromRecentCommand();
    // Shows or hides the bar; its View menu entry offers the opposite.
    void ShowUtilibar(bool shown);
    void RefreshPragmaOf(frmEdit& editor, bool bolForced);
    // Offers to save the accessory scripts changed outside the document area; false when cancelled.
    bool SaveHiddenScripts();
    std::unique_ptr<AccessoryEditorWindows> m_accessoryWindows;

public:
    // Options (frmMainOptions.cpp): the Options window, opened on the page of
    // the Tools menu, a status bar panel or the emulator window; it stays
    // loaded between openings until Escape unloads it.
    void ShowOptions(int32_t tab);
    frmOptions* OptionsWindow();

private:
    // What the Options window applies to this window.
    class OptionsHost final : public OptionsMainWindow {
    public:
        explicit OptionsHost(frmMain& window) : m_window(window) {}
        void RefreshComStatus() override;
        int32_t GetOpenEditWindowCount() const override;
        void DisplayREOObject(frmEdit& editor) override;
        void RunREOObject(frmEdit& editor) override;

        // Port aliases
        frmEdit* NewAccessoryWindow() override;

        // The UI Options page.
        void LoadRecentFiles() override;
        void ShowUtilibar(bool shown) override;
        void ShowWorkspaceButtons(bool shown) override;
        void ConfigureTabs() override;
        void ApplyScriptFont() override;
        void PreviewScriptFont(const QFont& font) override;

        // Emulator page.
        clsEmulator& Emulator() override;
        void RedrawEmulatorImage() override;
        int32_t EmulatorRetainedCount() override;
        void ResetEmulatorRetainedCount() override;
        void ShowEmulatorProgress(bool on) override;

    private:
        // The return-data panel and the quick command box take the font's face and size.
        void ShowPanelFont(const QFont& font);
        frmMain& m_window;
    };
    void BuildOptionsCommands();
    std::unique_ptr<OptionsHost> m_optionsHost;
    std::unique_ptr<frmOptions> m_options;
};
