#include "mainwindow/frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "printer/MRXPrinterMemory.h"
#include "printer/frmUpload.h"
#include "printer/mdlPrinterDecFunctions.h"

void frmMain::ShowKioskUpload()
{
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
}
