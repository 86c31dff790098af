#include "mainwindow/frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "printer/MRXPrinterMemory.h"
#include "printer/frmUpload.h"
#include "printer/mdlPrinterDecFunctions.h"

void frmMain::ShowKioskUpload()
{
    // Opened by a running script, the window works inside the run: the run
    // keeps its Cancel and counts the window's bytes with its own. A run
    // already stopping opens nothing more.
    const bool insideRun = ScriptRunning();
    if (insideRun && clsIO->CancelPrint())
        return;
    // On its own the window counts its transfers from zero, as a run does.
    if (!insideRun)
        clsIO->BytesWritten = 0;
    frmUpload window(*clsIO, Globals()->objCurrentPrinter,
                     mdlPrinterDecFunctions::GetPrinterNameFromGUID(Globals()->objSettings->PrinterType()),
                     std::make_unique<MRXPrinterMemory>(),
                     insideRun ? KioskWorkAccount::Owner::Run : KioskWorkAccount::Owner::Window, this);
    // A transfer the window cancels keeps it open; the exchange still ends
    // before the window's loop returns.
    const PortWork open = Working(
        BusyState::Work::UploadWindow,
        [&window] {
            window.close();
            if (window.isVisible())
                window.done(QDialog::Rejected);
        },
        &window);
    window.exec();
}
