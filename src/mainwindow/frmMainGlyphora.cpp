// The main window's share of the font editor: the Tools menu's item that starts Glyphora.

#include "frmMain.h"

#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

QString frmMain::FontEditorProgram() { return platform::ProgramFolder() + QStringLiteral("/glyphora"); }

void frmMain::BuildFontEditorCommand()
{
    QMenu* tools = nullptr;
    QAction* help = nullptr;
    for (QAction* action : menuBar()->actions()) {
        if (action->menu() && action->text() == QStringLiteral("&Tools"))
            tools = action->menu();
        if (action->menu() && action->text() == QStringLiteral("&Help"))
            help = action;
    }
    // The Help menu stays the last one.
    if (!tools) {
        tools = new QMenu(QStringLiteral("&Tools"), menuBar());
        menuBar()->insertMenu(help, tools);
    }
    QAction* launch = tools->addAction(QStringLiteral("&Launch Font Editor"));
    launch->setObjectName(QStringLiteral("mnuToolsFontEditor"));
    launch->setData(4);
    connect(launch, &QAction::triggered, this, [] {
        QProcess editor;
        editor.setProgram(FontEditorProgram());
        editor.setArguments({});
        if (!editor.startDetached())
            platform::MsgBox(QStringLiteral("Quorvel could not start Glyphora (%1): %2")
                                 .arg(FontEditorProgram(), editor.errorString()),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    });
}
