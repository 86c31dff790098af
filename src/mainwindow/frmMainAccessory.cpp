#include "frmMain.h"

#include "accessory/ButtonOrder.h"
#include "accessory/UtilityBarControl.h"
#include "accessory/clsREOManager.h"
#include "accessory/clsREOObject.h"
#include "accessory/frmManageREOObjects.h"
#include "comm/clsCommuncation.h"
#include "core/PickFromList.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/mdlError.h"
#include "editor/colEdit.h"
#include "editor/frmEdit.h"
#include "editor/frmUtilibarButtonSetup.h"
#include "mainwindow/AccessoryEditorWindows.h"
#include "mainwindow/QuickCommands.h"
#include "mainwindow/RunningDocument.h"
#include "platform/MessageBox.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kButtons = QStringLiteral("Primary Utilibar");
const QString kAliases = QStringLiteral("Port Aliases");
// How often the accessory folders are looked at.
constexpr int kPollMilliseconds = 500;

QString UtilibarMenuText(bool shown)
{
    return shown ? QStringLiteral("Hide Utilibar") : QStringLiteral("Show Utilibar");
}

} // namespace

void frmMain::BuildAccessories()
{
    frmEdit::SetPragmaReader([this](frmEdit& editor, bool bolForced) { RefreshPragmaOf(editor, bolForced); });
    tbrUtilibar = new UtilityBarControl(this);
    addToolBarBreak();
    addToolBar(tbrUtilibar);
    clsSettings& settings = *Globals()->objSettings;
    tbrUtilibar->setVisible(settings.ShowUtilibar());
    RefusedDuringWork(tbrUtilibar->ButtonRow());
    m_accessoryWindows = std::make_unique<AccessoryEditorWindows>(*this, objTabs, *m_documents);
    objREOManager = std::make_unique<clsREOManager>(*m_accessoryWindows);
    // The folders are known once the start-up has found the configuration folder.
    if (!Globals()->UtilibarPath.isEmpty() && !Globals()->AliasPath.isEmpty()) {
        objREOManager->Register(kButtons, Globals()->UtilibarPath, clsREOFactory(clsREOFactory::UtilibarButton),
                                tbrUtilibar);
        objREOManager->Register(kAliases, Globals()->AliasPath, clsREOFactory(clsREOFactory::PortAlias), nullptr);
    }
    objREOManager->SetButtonSetup([this](AccessoryWindow& window) {
        frmUtilibarButtonSetup dialog(this);
        return dialog.Go(dynamic_cast<frmEdit&>(window));
    });
    objREOManager->SetManagementDialog([this](clsREOManagerEntry& entry, AccessoryWindow& window) {
        frmManageREOObjects dialog(this);
        const QString noun = entry.objReferenceREOObject->GetVerb(clsREOObject::VerbTitleNoun);
        dialog.setWindowTitle(QStringLiteral("Create New ") + noun);
        dialog.fraCreateNewFrame->setTitle(QStringLiteral("Create New ") +
                                           entry.objReferenceREOObject->GetVerb(clsREOObject::VerbNounCapital));
        dialog.ConfigureFor(0);
        dialog.SetREOManager(*objREOManager);
        dialog.SetDefaultType(entry);
        return dialog.Go(window);
    });
    tbrUtilibar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tbrUtilibar, &QWidget::customContextMenuRequested, this, &frmMain::PopupUtilibarMenu);
    connect(tbrUtilibar, &UtilityBarControl::ButtonMoved, this, [this](const QString& key, const QString& target) {
        mdlError::Trapped(QStringLiteral("Main:tbrUtilibar_ButtonDrop"),
                          [&] { ButtonOrder(*objREOManager, *m_accessoryWindows).Move(kButtons, key, target); });
    });
    objREOManager->SetScriptRunning([this] { return objScriptProcessor && objScriptProcessor->Running(); });
    connect(tbrUtilibar, &UtilityBarControl::ButtonClick, this, [this](const QString& key) {
        mdlError::Trapped(QStringLiteral("Main:tbrUtilibar_ButtonClick"), [&] {
            if (auto* editor = dynamic_cast<frmEdit*>(objREOManager->KeyToForm(kButtons, key)))
                RunREOObject(*editor);
        });
    });

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        mdlError::Trapped(QStringLiteral("Main:tmrREO_Timer"), [this] { objREOManager->ProcessEvents(); });
    });
    timer->start(kPollMilliseconds);

    for (QAction* item : menuBar()->actions()) {
        if (!item->menu() || item->text() != QStringLiteral("&View"))
            continue;
        QAction* toggle = item->menu()->addAction(UtilibarMenuText(settings.ShowUtilibar()));
        toggle->setObjectName(QStringLiteral("mnuViewUtilibar"));
        connect(toggle, &QAction::triggered, this, [this] {
            const bool shown = !Globals()->objSettings->ShowUtilibar();
            Globals()->objSettings->ShowUtilibar = shown;
            ShowUtilibar(shown);
        });
    }
}

void frmMain::ShowUtilibar(bool shown)
{
    tbrUtilibar->setVisible(shown);
    if (auto* toggle = findChild<QAction*>(QStringLiteral("mnuViewUtilibar")))
        toggle->setText(UtilibarMenuText(shown));
}

// The commands on one button, and the making of a new one from the active editor.
void frmMain::PopupUtilibarMenu(const QPoint& position)
{
    QMenu menu(this);
    QWidget* clicked = tbrUtilibar->childAt(position);
    QString key;
    for (int16_t index = 1; index <= tbrUtilibar->ButtonCount(); ++index)
        if (tbrUtilibar->Button(index) == clicked || (clicked && tbrUtilibar->Button(index)->isAncestorOf(clicked)))
            key = tbrUtilibar->Button(index)->property("utilibarKey").toString();
    frmEdit* button = key.isEmpty() ? nullptr : dynamic_cast<frmEdit*>(objREOManager->KeyToForm(kButtons, key));
    if (button) {
        menu.addAction(QStringLiteral("Edit the Script of This Button"), this,
                       [this, button] { DisplayREOObject(*button); });
        menu.addAction(QStringLiteral("Button Name and Icon..."), this,
                       [button] { static_cast<void>(button->REO_Object()->EditWithUI()); });
        menu.addAction(QStringLiteral("Delete This Button..."), this,
                       [this, button] { static_cast<void>(objREOManager->DeleteUsingUI(kButtons, *button)); });
        menu.addSeparator();
    }
    QAction* create = menu.addAction(QStringLiteral("New Button from the Active Script..."), this, [this] {
        AccessoryWindow* editor = ActiveEditor();
        static_cast<void>(objREOManager->CreateNewEntryUsingUI(kButtons, editor, true));
    });
    create->setEnabled(ActiveEditor() != nullptr);
    QAction* fromCommand = menu.addAction(QStringLiteral("New Button from a Recent Command..."), this,
                                          &frmMain::NewButtonFromRecentCommand);
    fromCommand->setEnabled(!m_quickCommands->Commands().isEmpty());
    menu.exec(tbrUtilibar->mapToGlobal(position));
}

void frmMain::NewButtonFromRecentCommand()
{
    mdlGeneral::PickListRequest request;
    request.Items = m_quickCommands->Commands();
    request.Prompt = QStringLiteral("Select the command the new button is to send.");
    request.Caption = QStringLiteral("New Button from a Recent Command");
    request.ShowCancel = true;
    const int32_t chosen = mdlGeneral::PickFromList(request);
    if (chosen < 0 || chosen >= request.Items.size())
        return;
    // A window made only for the new button: it goes when the button is not made.
    AccessoryWindow* editor = m_accessoryWindows->NewWindow();
    editor->SetText(request.Items[chosen]);
    static_cast<void>(objREOManager->CreateNewEntryUsingUI(kButtons, editor, false));
}

// The pragma blocks of an accessory's script are read by the main window's
// interpreter; a fault is reported in the panel, never raised.
void frmMain::RefreshPragmaOf(frmEdit& editor, bool bolForced)
{
    if (!objScriptProcessor->NeedsPragmaRefresh() && !bolForced)
        return;
    // Work under way keeps its interpreter and its Cancel: the refresh follows its end.
    if (m_busy.Busy()) {
        connect(
            &m_busy, &BusyState::Idle, &editor, [this, &editor, bolForced] { RefreshPragmaOf(editor, bolForced); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    mdlError::Trapped(QStringLiteral("Main:RefreshPragma"), [&] {
        emit editor.PropertyChanged(frmEdit::PragmaRefreshStarting);
        const int32_t result = objScriptProcessor->FormIn(editor.ScriptForm(), Globals()->objCurrentPrinter.get(),
                                                          clsScriptProcessor::RunPragmaRefresh, false);
        if (result != 0)
            AddText(QStringLiteral("An error occurred in the pragma data of the ") +
                        editor.REO_Object()->GetVerb(clsREOObject::VerbSingularLower) +
                        QStringLiteral(" with the name ") +
                        editor.PragmaObject().GetPragmaDataLogical(clsPragmaData::Name, true).toString() +
                        QStringLiteral(": ") + script::ErrorString(result) + QStringLiteral(" at ") +
                        QString::number(objScriptProcessor->LastErrorLocation()) + QStringLiteral(". \r\n"),
                    QString(), 0, false, false, false, 0, 0, false);
        clsIO->ResetCancelPrint();
        emit editor.PropertyChanged(frmEdit::PragmaRefreshFinished);
    });
}

bool frmMain::SaveHiddenScripts()
{
    if (!objREOManager)
        return true;
    for (const std::shared_ptr<clsREOManagerEntry>& entry : objREOManager->RegisteredObjects()) {
        for (const auto& [key, accessory] : std::as_const(entry->objCollectionOfObjects)) {
            AccessoryWindow& script = *accessory->EditForm();
            if (script.Visible() || !script.Changed())
                continue;
            const int answer = platform::MsgBox(
                QStringLiteral("Do you want to save changes to %1?").arg(QFileInfo(script.Filename()).fileName()),
                platform::MsgButtons::YesNoCancel, platform::MsgIcon::None, QStringLiteral("Save Changes"));
            if (answer == platform::vbCancel)
                return false;
            if (answer == platform::vbYes && objREOManager->SaveScript(script) != 0)
                return false;
        }
    }
    return true;
}

void frmMain::SetupREOObjects()
{
    if (objREOManager->RegisteredObjects().isEmpty())
        return;
    // Each folder's own messages are the user's report.
    static_cast<void>(objREOManager->LoadFolder(kButtons));
    static_cast<void>(objREOManager->LoadFolder(kAliases));
    tbrUtilibar->Rearrange();
}

void frmMain::RunREOObject(frmEdit& editor)
{
    if (RefusedWhileBusy(QStringLiteral("Another script cannot start")))
        return;
    const RunningDocument running(editor, [this](const frmEdit& document) { return AskToStopRunForClose(document); });
    setEnabled(false);
    const int32_t status = RunScriptOf(editor, false, BusyState::Work::Accessory);
    setEnabled(true);
    if (status != 0 && status != script::ErrCanceled) {
        const std::shared_ptr<clsREOObject> accessory = editor.REO_Object();
        const QString kind = accessory ? accessory->GetVerb(clsREOObject::VerbSingularLower) : QString();
        platform::MsgBox(
            QStringLiteral("The script of the %1 \"%2\" failed at position %3: %4.")
                .arg(kind, editor.PragmaObject().GetPragmaDataLogical(clsPragmaData::Name, true).toString())
                .arg(objScriptProcessor->LastErrorLocation())
                .arg(script::ErrorString(status)),
            platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
    editor.RefreshPragma(false);
}

void frmMain::DisplayREOObject(frmEdit& editor)
{
    if (!editor.parentWidget() || !qobject_cast<QMdiArea*>(editor.parentWidget()->parentWidget())) {
        editor.ShowIn(*mdiArea);
        QString key;
        Globals()->objEditWindows->AddExistingForm(key, &editor);
    }
    editor.Activate();
}

// Aliases follow the ports, in their Order, by their names.
void frmMain::AddPortAliases()
{
    if (!objREOManager || objREOManager->RegisteredObjects().isEmpty() || objREOManager->ObjectCount(kAliases) == 0)
        return;
    mnuTransmitPorts->addSeparator();
    for (const std::shared_ptr<clsREOObject>& alias : objREOManager->OrderedList(kAliases)) {
        const QString key = alias->EditForm()->GUID();
        QAction* item = mnuTransmitPorts->addAction(
            alias->PragmaData()->GetPragmaDataLogical(clsPragmaData::Name, true).toString());
        connect(item, &QAction::triggered, this, [this, key] {
            mdlError::Trapped(QStringLiteral("Main:mnuTransmitPorts_Alias"), [&] {
                if (auto* editor = dynamic_cast<frmEdit*>(objREOManager->KeyToForm(kAliases, key)))
                    RunREOObject(*editor);
            });
        });
    }
}
