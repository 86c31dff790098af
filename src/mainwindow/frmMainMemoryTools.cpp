// The main window's share of the printer memory tools: the node browser a
// running script asks for, and the tag manager of the Tools menu.

#include "mainwindow/frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "editor/frmEdit.h"
#include "printer/frmNodeBrowse.h"
#include "printer/frmTagMan.h"

void frmMain::ShowNodeBrowser()
{
    frmNodeBrowse window(*clsIO, *Globals()->objSettings, this);
    if (window.Load())
        window.exec();
}

void frmMain::ShowTagManager()
{
    frmTagMan window(
        *clsIO, *Globals()->objSettings,
        [this](const QString& command) {
            frmEdit* editor = ActiveEditor();
            if (editor)
                editor->ReplaceSelection(command);
            return editor != nullptr;
        },
        this);
    window.exec();
}
