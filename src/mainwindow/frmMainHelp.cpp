// The main window's share of help: the Help menu (contents, licence, the
// splash window again, the dedication in its days), F1 at the caret, and the
// help window every help request opens.

#include "frmMain.h"

#include "editor/frmEdit.h"
#include "mainwindow/Dedication.h"
#include "mainwindow/FrmEULA.h"
#include "mainwindow/HelpTopics.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/frmSplash.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "script/clsScriptProcessor.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTreeWidget>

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
        if (!window)
            return;
        if (!window->m_helpWindow) {
            auto* help = new HelpWindow(window);
            connect(window, &QObject::destroyed, help, [help] { delete help; });
            window->m_helpWindow = help;
        }
        window->m_helpWindow->ShowTopic(context);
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
    // On the command panel the help is the chosen command's own.
    if (focusWidget() == lstCommands) {
        const QString snippet = CommandOfPanelEntry(lstCommands->currentItem());
        const qsizetype start = snippet.indexOf(QLatin1Char('<'));
        qsizetype end = start < 0 ? 0 : start + 1;
        while (end < snippet.size() && snippet[end] > QLatin1Char(' ') && snippet[end] != QLatin1Char('>'))
            ++end;
        platform::ShowHelpTopic(HelpTopics::ContextAtCaret(snippet, int32_t(end), commandId));
        return;
    }
    const frmEdit* editor = ActiveEditor();
    if (!editor) {
        platform::ShowHelpTopic(platform::kHelpContents);
        return;
    }
    platform::ShowHelpTopic(HelpTopics::ContextAtCaret(editor->Text(), editor->SelStart(), commandId));
}
