// The main window's share of the font editor: the Tools menu's item that starts
// Glyphora, or with Ctrl held opens the tag manager.

#include "frmMain.h"

#include "editor/mdlKeyboardHook.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"

#include <QAction>
#include <QMenu>
#include <QProcess>

QString frmMain::FontEditorProgram() { return platform::ProgramFolder() + QStringLiteral("/glyphora"); }

void frmMain::BuildFontEditorCommand()
{
    QAction* launch = TopMenu(QStringLiteral("&Tools"))->addAction(QStringLiteral("&Launch Font Editor"));
    launch->setObjectName(QStringLiteral("mnuToolsFontEditor"));
    launch->setData(4);
    connect(launch, &QAction::triggered, this, [this] {
        if (mdlKeyboardHook::bolControlCaptions()) {
            ShowTagManager();
            return;
        }
        QProcess editor;
        editor.setProgram(FontEditorProgram());
        editor.setArguments({});
        if (!editor.startDetached())
            platform::MsgBox(QStringLiteral("Quorvel could not start Glyphora (%1): %2")
                                 .arg(FontEditorProgram(), editor.errorString()),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    });
}
