// The main window's share of updates: the Help menu's item that starts QVUpdate
// and the notice of a newer version, which the check at load finds in the background.

#include "frmMain.h"

#include "core/UpdateCheck.h"
#include "core/clsGlobalObjects.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

QString frmMain::UpdaterProgram() { return platform::ProgramFolder() + QStringLiteral("/qvupdate"); }

void frmMain::BuildUpdateCommands()
{
    QMenu* help = nullptr;
    for (QAction* action : menuBar()->actions())
        if (action->menu() && action->text() == QStringLiteral("&Help"))
            help = action->menu();
    if (!help)
        help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* update = help->addAction(QStringLiteral("Check for &Updates..."));
    update->setObjectName(QStringLiteral("mnuHelpUpdate"));
    connect(update, &QAction::triggered, this, [] {
        QProcess updater;
        updater.setProgram(UpdaterProgram());
        if (!updater.startDetached())
            platform::MsgBox(QStringLiteral("Quorvel could not start QVUpdate (%1): %2")
                                 .arg(UpdaterProgram(), updater.errorString()),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    });
}

void frmMain::StartUpdateCheck()
{
    if (!Globals()->objXMLSettings)
        return;
    auto* check = new mdlUpdChk::UpdateCheck(this);
    connect(check, &mdlUpdChk::UpdateCheck::Finished, this, [this, check](int32_t result, const QString& version) {
        check->deleteLater();
        if (result != mdlUpdChk::NewerVersion || m_unloaded)
            return;
        AddText(QStringLiteral("A newer version of Quorvel (%1) is available. Choose Check for Updates... in the Help "
                               "menu to install it.")
                    .arg(version),
                QString(), 0, true, false, false, 0, 0, true);
    });
    check->CheckForUpdates(*Globals()->objXMLSettings);
}
