#include "mainwindow/frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "printer/clsMRXPrinterFileInterface.h"
#include "printer/frmUpload.h"
#include "printer/mdlPrinterDecFunctions.h"

void frmMain::ShowKioskUpload()
{
    // This build has no reader of printer memory: the printer's directory reports itself unreadable.
    frmUpload window(*clsIO, Globals()->objCurrentPrinter,
                     mdlPrinterDecFunctions::GetPrinterNameFromGUID(Globals()->objSettings->PrinterType()), nullptr,
                     this);
    window.exec();
}
