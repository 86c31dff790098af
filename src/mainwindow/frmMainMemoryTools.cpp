// The main window's share of the printer memory tools: the node browser a
// running script asks for, and the tag manager of the Tools menu.

#include "mainwindow/frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "editor/frmEdit.h"
#include "printer/frmNodeBrowse.h"
#include "printer/frmTagMan.h"

// A running script asks for it: its reads are work inside the run's.
void frmMain::ShowNodeBrowser()
{
    frmNodeBrowse window(*clsIO, *Globals()->objSettings, this);
    bool stopped = false;
    const PortWork reading = Working(
        BusyState::Work::PrinterMemoryRead,
        [this, &window, &stopped] {
            stopped = true;
            clsIO->RequestCancelPrint();
            window.reject();
        },
        &window);
    if (window.Load() && !stopped)
        window.exec();
}

void frmMain::ShowTagManager()
{
    if (RefusedWhileBusy(kSendRefusal))
        return;
    frmTagMan window(
        *clsIO, *Globals()->objSettings,
        [this](const QString& command) {
            frmEdit* editor = ActiveEditor();
            if (editor)
                editor->ReplaceSelection(command);
            return editor != nullptr;
        },
        this);
    const PortWork reading = Working(
        BusyState::Work::PrinterMemoryRead,
        [this, &window] {
            clsIO->RequestCancelPrint();
            window.reject();
        },
        &window);
    window.exec();
}
