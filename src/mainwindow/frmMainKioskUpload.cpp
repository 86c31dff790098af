#include "mainwindow/frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "printer/MRXPrinterMemory.h"
#include "printer/frmUpload.h"
#include "printer/mdlPrinterDecFunctions.h"

#include <limits>

void frmMain::ShowKioskUpload()
{
    // Opened by a running script, the window works inside the run: the run
    // keeps its Cancel and the count of what it has sent so far.
    const bool insideRun = ScriptRunning();
    const bool runCancelled = clsIO->CancelPrint;
    const int32_t runBytes = clsIO->BytesWritten;
    frmUpload window(*clsIO, Globals()->objCurrentPrinter,
                     mdlPrinterDecFunctions::GetPrinterNameFromGUID(Globals()->objSettings->PrinterType()),
                     std::make_unique<MRXPrinterMemory>(), this);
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
    if (!insideRun)
        return;
    clsIO->CancelPrint = clsIO->CancelPrint || runCancelled;
    clsIO->BytesWritten = runBytes > std::numeric_limits<int32_t>::max() - clsIO->BytesWritten
                              ? clsIO->BytesWritten
                              : runBytes + clsIO->BytesWritten;
}
