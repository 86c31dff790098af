// The main window's share of the capture window: the Tools menu's item that
// shows it over the transmit port, with the program's interpreter.

#include "frmMain.h"

#include "frmCapture.h"

#include <QAction>
#include <QMenu>

void frmMain::BuildCaptureCommand()
{
    QAction* capture = TopMenu(QStringLiteral("&Tools"))->addAction(QStringLiteral("&Capture File from Printer..."));
    capture->setObjectName(QStringLiteral("mnuToolsCapture"));
    RefusedDuringWork(capture);
    connect(capture, &QAction::triggered, this, [this] {
        if (RefusedWhileBusy(QStringLiteral("No capture can start")))
            return;
        frmCapture window(*clsIO, *objScriptProcessor, this);
        const PortWork capturing = Working(
            BusyState::Work::Capture, [&window] { window.StopAndClose(); }, &window);
        window.exec();
    });
}
