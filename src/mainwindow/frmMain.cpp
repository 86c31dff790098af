#include "frmMain.h"

#include "accessory/clsREOManager.h"
#include "mainwindow/AccessoryEditorWindows.h"

#include "InstanceMessages.h"
#include "comm/PortStatusText.h"
#include "comm/clsCommuncation.h"
#include "comm/clsTransferSpeed.h"
#include "core/QVMessages.h"
#include "core/SessionRecovery.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/clsSaveLoadManager.h"
#include "editor/EditorFont.h"
#include "editor/cMDITabs.h"
#include "editor/frmEdit.h"
#include "editor/mdlDesktopRgn.h"
#include "emulator/DirectFileFeed.h"
#include "emulator/FrmEmu.h"
#include "mainwindow/CommandPanelWidth.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/QuickCommands.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/ReturnDataPanel.h"
#include "mainwindow/ScriptIdleCheck.h"
#include "mainwindow/WorkspaceWindows.h"
#include "options/frmOptions.h"
#include "platform/InstanceMessenger.h"
#include "platform/MessageBox.h"
#include "platform/SessionEndSequence.h"
#include "platform/SessionEndWindows.h"
#include "platform/UsbPrinters.h"
#include "platform/WindowUnits.h"
#include "printer/XmlStatusReader.h"
#include "printer/clsPrinter.h"
#include "script/clsScriptProcessor.h"
#include "script/commands/clsExplain.h"
#include "script/commands/clsFormatter.h"
#include "script/commands/frmExecuteScript.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {
clsSettings& Settings() { return *Globals()->objSettings; }

// Tells the user what work is under way and what must wait for its end.
void TellToWait(const QString& work, const QString& refusal)
{
    platform::MsgBox(work + QStringLiteral(" ") + refusal + QStringLiteral(" until it has ended."),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}
} // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent),
      mdiArea(new QMdiArea),
      objTabs(new cMDITabs),
      lstCommands(new QTreeWidget),
      txtReturnData(new QTextEdit),
      stbStatus(statusBar()),
      m_splitter(new QSplitter(Qt::Vertical, this)),
      m_commandSplitter(new QSplitter(Qt::Horizontal)),
      m_printerStatus(new QLabel(this)),
      m_portStatus(new QLabel(this)),
      m_rateStatus(new QLabel(this)),
      m_transferSpeed(std::make_unique<clsTransferSpeed>()),
      m_formatter(std::make_unique<clsFormatter>(std::make_unique<XmlStatusReader>())),
      m_returnData(std::make_unique<ReturnDataPanel>(*m_formatter))
{
    clsIO = std::make_unique<clsCommuncation>();
    connect(clsIO.get(), &clsCommuncation::PortStatusChange, this, &frmMain::RefreshComStatus);
    // The view of a joined post lives only while the event runs: the panel takes a copy at once.
    connect(clsIO.get(), &clsCommuncation::DataPost, this,
            [this](const QByteArray& data, int32_t length, const QString& caption) {
                PostDataByt(data, length, caption, QString(), ReturnDataPanel::PanelFormat);
            });
    connect(clsIO.get(), &clsCommuncation::ConcatSignalData, this, &frmMain::ConcatSignalData);
    connect(clsIO.get(), &clsCommuncation::PortOccupied, this, &frmMain::AskAboutOccupiedPort);
    connect(clsIO.get(), &clsCommuncation::USBGiveFriendlyName, this, &frmMain::NameUsbPrinter);
    connect(clsIO.get(), &clsCommuncation::StatusMessage, this, &frmMain::SetStatusText);
    // The question is about what the windows show: they are drawn up to date beneath it.
    connect(clsIO.get(), &clsCommuncation::BeforeMessageBox, this, [this] {
        stbStatus->repaint();
        if (m_progressWindow && m_progressWindow->isVisible())
            m_progressWindow->repaint();
    });
    m_portStatus->setObjectName(QStringLiteral("PortStatus"));
    m_printerStatus->setObjectName(QStringLiteral("PrinterStatus"));
    // A close that waited for the work follows once the last of it has unwound.
    connect(&m_busy, &BusyState::Idle, this, &frmMain::CloseIfAsked, Qt::QueuedConnection);
    connect(clsIO.get(), &clsCommuncation::UseRefused, this, &frmMain::TellUseRefused);
    m_portCommands = new QActionGroup(this);
    m_portCommands->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    connect(&m_busy, &BusyState::Begun, m_portCommands, [this] { m_portCommands->setEnabled(false); });
    // New work begins with no Cancel left from earlier work; one meant for
    // running work stays until that work has ended.
    connect(&m_busy, &BusyState::Begun, clsIO.get(), &clsCommuncation::ResetCancelPrint);
    connect(&m_busy, &BusyState::Idle, m_portCommands, [this] {
        m_portCommands->setEnabled(true);
        m_useRefusalTold = false;
    });
    m_rateStatus->setObjectName(QStringLiteral("RateStatus"));
    stbStatus->addPermanentWidget(m_rateStatus);
    stbStatus->addPermanentWidget(m_portStatus);
    stbStatus->addPermanentWidget(m_printerStatus);
    setWindowTitle(QStringLiteral("Quorvel"));
    txtReturnData->setObjectName(QStringLiteral("txtReturnData"));
    txtReturnData->setReadOnly(true);
    // What the program adds to a read-only panel is never undone: a history of it only holds memory.
    txtReturnData->setUndoRedoEnabled(false);
    lstCommands->setObjectName(QStringLiteral("lstCommands"));
    lstCommands->setHeaderHidden(true);
    m_commandSplitter->addWidget(BuildCommandPanel());
    m_commandSplitter->addWidget(BuildDocumentArea());
    m_commandSplitter->setStretchFactor(1, 1);
    m_splitter->addWidget(m_commandSplitter);
    m_splitter->addWidget(txtReturnData);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    setCentralWidget(m_splitter);
}

// The documents below their tab strip.
QWidget* frmMain::BuildDocumentArea()
{
    auto* documents = new QWidget;
    auto* layout = new QVBoxLayout(documents);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(objTabs);
    layout->addWidget(mdiArea);
    objTabs->Attach(mdiArea);
    // Closing from the strip is closing the window, with its own save question.
    connect(objTabs, &cMDITabs::CloseWindow, this, [](QMdiSubWindow* window) { window->close(); });
    connect(objTabs, &cMDITabs::WindowChanged, this, [](QMdiSubWindow* window, QMdiSubWindow* previous) {
        if (window && window->isMinimized() && !(previous && previous->isMinimized()))
            window->showNormal();
        if (window && window->widget())
            window->widget()->setFocus();
    });
    return documents;
}

frmMain::~frmMain()
{
    WatchFileLoads(false);
    if (objScriptProcessor)
        objScriptProcessor->setProgressWindow(nullptr);
    frmEdit::SetPragmaReader({});
    if (Globals() && Globals()->objMainWindow == this)
        Globals()->objMainWindow = nullptr;
    if (Globals() && Globals()->objSaveLoadManager && m_documents)
        Globals()->objSaveLoadManager->SetWindows(nullptr);
}

void frmMain::Form_Load()
{
    m_messenger = std::make_unique<platform::InstanceMessenger>(platform::InstanceMessenger::ProcessIdentifier(),
                                                                platform::InstanceMessenger::DefaultFolder());
    Globals()->MasterHwnd = m_messenger->Identifier();
    m_instanceMessages = std::make_unique<InstanceMessages>(*m_messenger, Globals()->objQuorvels, *this);
    SetupHandOffTimer();
    Globals()->objMainWindow = this;
    objScriptProcessor = Globals()->objScriptProcessor;
    objScriptProcessor->setCommuncationsObject(clsIO.get());
    connect(objScriptProcessor.get(), &clsScriptProcessor::WindowData, this,
            [this](const QString& text, int32_t colour) {
                AddText(text, QString(), 0, false, false, false, colour, 0, false);
            });
    m_progressWindow = new frmExecuteScript(*clsIO, this);
    objScriptProcessor->setProgressWindow(m_progressWindow);
    clsIO->objWaitDisplay = m_progressWindow;
    WatchFileLoads(true);
    m_idleCheck = std::make_unique<ScriptIdleCheck>(*objScriptProcessor, *clsIO, *m_progressWindow);
    WatchUsbPrinters({});
    connect(objScriptProcessor.get(), &clsScriptProcessor::IdleCheck, this,
            [this](bool& Cancel) { m_idleCheck->IdleCheck(Cancel); });
    clsSettings& settings = Settings();
    txtReturnData->setFont(EditorFont());
    QPalette palette = txtReturnData->palette();
    palette.setColor(QPalette::Base, platform::ColorFromStored(settings.RDPBkgColor(), palette));
    txtReturnData->setPalette(palette);
    objTabs->setShowTabs(settings.UseTabs());
    lstCommands->setVisible(settings.ShowCommandWindow());
    m_hostRequests = std::make_unique<HostRequests>(*this);
    connect(objScriptProcessor.get(), &clsScriptProcessor::ExternalRequest, this,
            [this](int32_t& Code, QByteArray& Input, QByteArray& Output, int32_t& Result) {
                m_hostRequests->Answer(Code, Input, Output, Result);
            });
    mdlKeyboardHook::SetHost(this);
    mdlKeyboardHook::InstallKeyboardHook();
    BuildToolbar();
    BuildDocumentMenus();
    BuildEmulatorMenus();
    ConnectPrinterEvents();
    BuildReturnDataMenu();
    BuildHelpCommands();
    BuildUpdateCommands();
    BuildPrintingCommands();
    ConnectScriptDialogue();
    BuildFontEditorCommand();
    BuildUsbReportCommand();
    BuildStatusCommands();
    BuildGraphicsCommands();
    BuildVkqCommand();
    BuildUtilitiesCommand();
    BuildUploadCommands();
    BuildDirectUploads();
    BuildDrops();
    BuildCaptureCommand();
    BuildPortStatusPanel();
    BuildEditTools();
    BuildAccessories();
    BuildOptionsCommands();
    CompleteToolbar();
    RestorePlacement();
    StartUpdateCheck();
}

void frmMain::RestorePlacement()
{
    clsSettings& settings = Settings();
    auto kept = [&] {
        return QRect(platform::PixelsFromTwips(settings.MDILeft()), platform::PixelsFromTwips(settings.MDITop()),
                     platform::PixelsFromTwips(settings.MDIWidth()), platform::PixelsFromTwips(settings.MDIHeight()));
    };
    if (!mdlDesktopRgn::IsWindowInsideDesktop(kept())) {
        settings.SetToDefault(QStringLiteral("MDIWidth"));
        settings.SetToDefault(QStringLiteral("MDIHeight"));
    }
    // The kept corner is the frame's, so the title bar stays where it was
    // under any window manager; the size is the client area's.
    m_normalPlacement = platform::BoundedToScreens(kept());
    resize(m_normalPlacement.size());
    move(m_normalPlacement.topLeft());
    const int panel = platform::PixelsFromTwips(settings.SizeOfReturnDataWindow());
    m_splitter->setSizes({qMax(0, height() - panel), panel});
    const int share = int(width() * std::clamp(float(settings.Percent()), 0.0f, 100.0f) / 100.0f);
    const int commands = lstCommands->isHidden()
                             ? share
                             : CommandPanelWidth::Fitted(share, CommandPanelWidth::Needed(*lstCommands), width());
    m_commandSplitter->setSizes({commands, qMax(0, width() - commands)});
}

void frmMain::ShowKeptPlacement()
{
    if (Settings().MDIWindowState() == clsSettings::WindowStateMaximized)
        showMaximized();
    else
        showNormal();
}

// Qt knows the normal placement of a maximized window only as a client
// rectangle, without its frame; the window follows it itself.
void frmMain::RecordNormalPlacement()
{
    if (isVisible() && !isMaximized() && !isMinimized() && !isFullScreen())
        m_normalPlacement = QRect(frameGeometry().topLeft(), size());
}

void frmMain::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    RecordNormalPlacement();
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    RecordNormalPlacement();
}

void frmMain::StorePlacement()
{
    clsSettings& settings = Settings();
    RecordNormalPlacement();
    settings.MDITop = platform::TwipsFromPixels(m_normalPlacement.top());
    settings.MDILeft = platform::TwipsFromPixels(m_normalPlacement.left());
    settings.MDIWidth = platform::TwipsFromPixels(m_normalPlacement.width());
    settings.MDIHeight = platform::TwipsFromPixels(m_normalPlacement.height());
    settings.MDIWindowState = isMinimized()   ? clsSettings::WindowStateMinimized
                              : isMaximized() ? clsSettings::WindowStateMaximized
                                              : clsSettings::WindowStateNormal;
    settings.SizeOfReturnDataWindow = platform::TwipsFromPixels(txtReturnData->height());
}

// One question per changed document, unless the user answers for all of them.
// A document that could not be saved stays, and so does every one after it.
bool frmMain::Close_All()
{
    // The running script's document stays until the run has ended.
    if (Busy())
        return false;
    return OfferToSaveDocuments(true);
}

// Work may be under way below: every document stays open, and is only saved.
bool frmMain::SaveForTerminate() { return OfferToSaveDocuments(false); }

bool frmMain::OfferToSaveDocuments(bool close)
{
    if (PromptWorkspaceSave() == SaveLoadCancelled)
        return false;
    bool answeredForAll = false;
    int answer = platform::vbNo;
    for (QMdiSubWindow* window : mdiArea->subWindowList()) {
        auto* editor = qobject_cast<frmEdit*>(window->widget());
        // The emulator window lives as long as the program.
        if (!editor) {
            if (close && window->widget() != m_emulatorWindow)
                window->close();
            continue;
        }
        // An accessory's script goes back to it hidden, to be offered for
        // saving with the other hidden scripts, once.
        if (editor->Changed() && !editor->IsREOObject()) {
            if (!answeredForAll) {
                bool toAll = false;
                const QString question =
                    QStringLiteral("Do you want to save changes to %1?").arg(editor->DisplayName());
                answer = platform::MsgBoxToAll(m_sessionEnd ? m_sessionEnd->WithQuestionNote(question) : question,
                                               QStringLiteral("Save Changes"), toAll);
                answeredForAll = toAll;
            }
            if (answer == platform::vbCancel)
                return false;
            if (answer == platform::vbYes) {
                mdiArea->setActiveSubWindow(window);
                tbrToolbar_ButtonClick(QStringLiteral("Save"));
                if (editor->Changed())
                    return false;
            }
        }
        if (close)
            editor->Unload();
    }
    if (close && mdiArea->subWindowList().size() != (m_emulatorWindow ? 1 : 0))
        return false;
    return SaveHiddenScripts();
}

QString frmMain::StatusText() const { return stbStatus->currentMessage(); }

void frmMain::SetStatusText(const QString& text)
{
    stbStatus->showMessage(text);
    stbStatus->repaint();
}

void frmMain::RefreshComStatus()
{
    m_portStatus->setText(PortStatusText::ShownPortName(clsIO->GetFormedPortName()) +
                          (clsIO->bolPortIsOpen ? QStringLiteral(" (open)") : QStringLiteral(" (closed)")));
    QString printerText;
    if (const clsPrinter* printer = Globals()->objCurrentPrinter.get()) {
        printerText = printer->PrinterName();
        if (!m_widthUnsettled && !Settings().PrinterWidth().isEmpty())
            printerText += QStringLiteral(" ") + Settings().PrinterWidth() + QStringLiteral("mm");
    }
    m_printerStatus->setText(printerText);
}

bool frmMain::QueryUnload()
{
    // Closing during work asks first; the window closes only once the work has
    // unwound, so nothing it still uses is released under it.
    if (Busy()) {
        StopWorkForClose();
        return false;
    }
    if (!Close_All())
        return false;
    clsIO->ClosePorts(false);
    return true;
}

void frmMain::EmergencyExit()
{
    m_unloaded = true;
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
}

// A running script keeps the window enabled, yet it cannot close now.
bool frmMain::IsAvailable() const { return isEnabled() && !Busy(); }

bool frmMain::Busy() const { return m_busy.Busy() || QApplication::activeModalWidget(); }

frmMain::PortWork::PortWork(BusyState& busy, BusyState::Work work, const QString& port, std::function<void()> stop,
                            ConnectionOwnership& connection, const QObject* window)
    : Scope(busy, work, port, std::move(stop)),
      claim(connection, BusyState::Describe(work, port), window)
{
}

frmMain::PortWork frmMain::Working(BusyState::Work work, std::function<void()> stop, const QObject* window)
{
    return PortWork(m_busy, work, clsIO->GetFormedPortName(), std::move(stop), clsIO->Ownership(), window);
}

std::unique_ptr<WorkScope> frmMain::BeginWork(WorkKind work, std::function<void()> stop)
{
    // Files are no work with the printer: they leave the connection alone.
    if (work == WorkKind::FileDrop || work == WorkKind::FileLoad)
        return std::make_unique<BusyState::Scope>(m_busy, work, QString(), std::move(stop));
    // The user asked for it: the refusal is told every time.
    if (const QString owner = clsIO->Ownership().Refusal(); !owner.isEmpty()) {
        TellToWait(owner, kSendRefusal);
        return nullptr;
    }
    return std::make_unique<PortWork>(m_busy, work, clsIO->GetFormedPortName(), std::move(stop), clsIO->Ownership(),
                                      nullptr);
}

void frmMain::TellUseRefused(const QString& owner)
{
    if (!std::exchange(m_useRefusalTold, true))
        TellToWait(owner, kSendRefusal);
}

void frmMain::RefusedDuringWork(QAction* command) { m_portCommands->addAction(command); }

bool frmMain::RefusedWhileBusy(const QString& refusal)
{
    if (!m_busy.Busy())
        return false;
    TellToWait(m_busy.Description(), refusal);
    return true;
}

void frmMain::StopWorkForClose()
{
    // A close already let the work stop; it waits for the work to unwind.
    if (m_closeWhenIdle)
        return;
    if (m_busy.Busy()) {
        // The question stands only while the work it names runs: work that
        // ends meanwhile takes it down, and the close goes on without it.
        bool ended = false;
        const QMetaObject::Connection withdraw = connect(&m_busy, &BusyState::Idle, this, [&ended] {
            ended = true;
            platform::CloseOpenQuestions();
        });
        const int answer = platform::MsgBox(m_busy.Description() + QStringLiteral(" Stop it and close Quorvel?"),
                                            platform::MsgButtons::YesNo, platform::MsgIcon::Question);
        disconnect(withdraw);
        if (answer != platform::vbYes && !ended)
            return;
        m_closeWhenIdle = true;
        m_busy.StopAll();
        CloseIfAsked();
        return;
    }
    // A tool window outside the account of work asks its own question; a kept
    // window that did not cancel its exchange means the user chose to go on.
    QWidget* tool = QApplication::activeModalWidget();
    const bool cancelledBefore = clsIO->CancelPrint();
    tool->close();
    if (!tool->isVisible() || clsIO->CancelPrint() != cancelledBefore)
        m_closeWhenIdle = true;
}

// Each end of work, and the window's timer after a modal window, try again:
// the close goes ahead only from the event loop with nothing left below it.
void frmMain::CloseIfAsked()
{
    if (m_closeWhenIdle && !Busy())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_closeWhenIdle || Busy())
                    return;
                m_closeWhenIdle = false;
                close();
            },
            Qt::QueuedConnection);
}

bool frmMain::ScriptRunning() const { return objScriptProcessor && objScriptProcessor->Running(); }

void frmMain::PauseScript() { m_idleCheck->bolPauseScript = true; }

void frmMain::CancelPrint() { clsIO->RequestCancelPrint(); }

// Items are found by the number they carry, as the menus of later tools add them.
void frmMain::SetMenuCaption(const QString& menu, int index, const QString& caption)
{
    // The menus whose items say what a click does while Ctrl is held, by the names the captions use.
    const std::pair<QLatin1String, QMenu*> menus[] = {
        {QLatin1String("mnuReturnData"), mnuReturnData},
        {QLatin1String("mnuTools"), TopMenu(QStringLiteral("&Tools"))},
    };
    for (const auto& [name, target] : menus)
        if (target && menu == name)
            for (QAction* item : target->actions())
                if (item->data() == index)
                    item->setText(caption);
}

void frmMain::ClearReturnData() { txtReturnData->clear(); }

uint32_t frmMain::WindowIdentifier() const { return uint32_t(Globals()->MasterHwnd); }

bool frmMain::DebugChecked() const { return Globals()->DebugChecked(); }

bool frmMain::RequestClose()
{
    if (!QueryUnload())
        return false;
    m_closeApproved = true;
    // The asking copy gets its answer first; the window closes from the event loop.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return true;
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // An approval given before work started does not cover that work.
    const bool approved = std::exchange(m_closeApproved, false) && !Busy();
    if (!m_unloaded && !approved && !QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void frmMain::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // A window that was never loaded has no messenger.
    if (m_messenger) {
        m_messenger->StopListening();
        m_instanceMessages->NotifyOtherQuorvels(qvmExiting);
    }
    mdlKeyboardHook::RemoveKeyboardHook();
    mdlKeyboardHook::SetHost(nullptr);
    clsIO->ShutDownPorts();
    StorePlacement();
    emit Unloaded();
}
