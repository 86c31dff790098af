// The main window's share of help: the Help menu (contents, licence, the
// splash window again, the dedication in its days), F1 at the caret, and the
// help window every help request opens.

#include "frmMain.h"

#include "core/clsGlobalObjects.h"
#include "editor/frmEdit.h"
#include "mainwindow/Dedication.h"
#include "mainwindow/FrmEULA.h"
#include "mainwindow/HelpTopics.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/frmSplash.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "printer/clsCommand.h"
#include "printer/clsPrinter.h"
#include "printer/colCommands.h"
#include "script/clsScriptProcessor.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTreeWidget>

namespace {
// One help window for the main window, made when first asked for.
HelpWindow& HelpWindowOf(frmMain& window, HelpWindow*& slot)
{
    if (!slot) {
        auto* help = new HelpWindow(&window);
        QObject::connect(&window, &QObject::destroyed, help, [help] { delete help; });
        slot = help;
    }
    return *slot;
}

std::shared_ptr<const clsCommand> PanelCommand(const QTreeWidgetItem* entry)
{
    const clsPrinter* printer = Globals()->objCurrentPrinter.get();
    if (!entry || entry->childCount() > 0 || !printer || !printer->CommandCollection())
        return nullptr;
    return printer->CommandCollection()->Item(entry->text(0));
}
} // namespace

void frmMain::BuildHelpCommands()
{
    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* contents = mnuHelp->addAction(QStringLiteral("&Contents"));
    contents->setObjectName(QStringLiteral("mnuHelpContents"));
    connect(contents, &QAction::triggered, this, [] { platform::ShowHelpTopic(platform::kHelpContents); });
    QAction* emulator = mnuHelp->addAction(QStringLiteral("The &Emulator"));
    emulator->setObjectName(QStringLiteral("mnuHelpEmulator"));
    connect(emulator, &QAction::triggered, this, [] { platform::ShowHelpTopic(HelpTopics::kHelpEmulator); });
    QAction* licence = mnuHelp->addAction(QStringLiteral("End User &Licence Agreement..."));
    licence->setObjectName(QStringLiteral("mnuHelpLicence"));
    connect(licence, &QAction::triggered, this, [this] { FrmEULA(this).exec(); });
    QAction* about = mnuHelp->addAction(QStringLiteral("&About Quorvel..."));
    about->setObjectName(QStringLiteral("mnuHelpAbout"));
    connect(about, &QAction::triggered, this, [this] { (new Quorvel::frmSplash)->Form_Load(this); });
    mnuHelp->addSeparator();

    auto* caretHelp = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(caretHelp, &QShortcut::activated, this, &frmMain::ShowHelpForWordAtCaret);
    platform::SetHelpHandler([window = QPointer<frmMain>(this)](int32_t context) {
        if (window)
            HelpWindowOf(*window, window->m_helpWindow).ShowTopic(context);
    });
}

void frmMain::OfferDedication(const QDate& today)
{
    if (!Dedication::Offered(today))
        return;
    QAction* dedication = mnuHelp->addAction(QStringLiteral("&Dedication..."));
    dedication->setObjectName(QStringLiteral("mnuHelpDedication"));
    connect(dedication, &QAction::triggered, this, &frmMain::ShowDedication);
}

void frmMain::ShowDedication() { platform::MsgBox(Dedication::Text()); }

void frmMain::ShowHelpForWordAtCaret()
{
    if (objScriptProcessor->Running()) {
        AddText(QStringLiteral("Cannot show help at this time because the script engine is currently running."),
                QString(), 9, true, false, false, 0x00FF00, 0, true);
        return;
    }
    const auto commandId = [this](const QString& word) { return objScriptProcessor->GetCIDfromCMDString(word); };
    // On the command panel the help is the chosen command's own: the profile's
    // words for it, linked to the topic of the notation it begins with.
    if (focusWidget() == lstCommands) {
        const auto command = PanelCommand(lstCommands->currentItem());
        if (!command) {
            platform::ShowHelpTopic(platform::kHelpContents);
            return;
        }
        const QString& snippet = command->Command;
        const qsizetype start = snippet.indexOf(QLatin1Char('<'));
        qsizetype end = start < 0 ? 0 : start + 1;
        while (end < snippet.size() && snippet[end] > QLatin1Char(' ') && snippet[end] != QLatin1Char('>'))
            ++end;
        const int32_t notation = HelpTopics::ContextAtCaret(snippet, int32_t(end), commandId);
        HelpWindowOf(*this, m_helpWindow).ShowPage(HelpTopics::PanelCommandPage(*command, notation));
        return;
    }
    const frmEdit* editor = ActiveEditor();
    if (!editor) {
        platform::ShowHelpTopic(platform::kHelpContents);
        return;
    }
    platform::ShowHelpTopic(HelpTopics::ContextAtCaret(editor->Text(), editor->SelStart(), commandId));
}
