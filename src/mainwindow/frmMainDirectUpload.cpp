// The main window's direct uploads: the stored files a running script hands
// over, data files dropped on the toolbar and the current printer's test slips, all
// sent by the upload window without its lists, and the Ctrl form of the upload
// commands, which sends a chosen file the same way.

#include "frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/FileFunctions.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/clsSingleStoredFileByt.h"
#include "maintenance/upload/DirectUpload.h"
#include "maintenance/upload/DirectUploadResult.h"
#include "maintenance/upload/frmUploadFile.h"
#include "mainwindow/FileQuestion.h"
#include "platform/MessageBox.h"
#include "printer/PrinterDependentMenus.h"
#include "printer/PrinterEvents.h"
#include "printer/clsPrinter.h"
#include "script/clsScriptProcessor.h"
#include "script/commands/PrinterCommands.h"

#include <QAction>
#include <QMenu>

void frmMain::BuildDirectUploads()
{
    connect(objScriptProcessor.get(), &clsScriptProcessor::UploadStoredFile, this,
            [this](clsSingleStoredFileByt& storedFile, QString& caption, int32_t& errorCode) {
                errorCode = UploadStoredFile(storedFile, caption);
            });
    const struct {
        int32_t kind;
        int16_t index;
    } slips[] = {
        {clsPrinter::GraphicTestSlip, ToolsGraphicTestSlip},
        {clsPrinter::GreyTestSlip, ToolsGreyTestSlip},
        {clsPrinter::SelfTestSlip, ToolsSelfTestSlip},
    };
    for (const auto& slip : slips) {
        QAction* item = TopMenu(QStringLiteral("&Tools"))->addAction(QString());
        item->setObjectName(QStringLiteral("mnuTools%1").arg(slip.index));
        item->setVisible(false);
        RefusedDuringWork(item);
        connect(item, &QAction::triggered, this, [this, kind = slip.kind] { PrintTestSlip(kind); });
        connect(
            Globals()->objPrinterEvents.get(), &PrinterEvents::CurrentPrinterChanged, item,
            [item, index = slip.index](const std::shared_ptr<const clsPrinter>&, const PrinterDependentMenus& menus) {
                for (const ToolsMenuItem& tool : menus.ToolsItems)
                    if (tool.Index == index)
                        item->setText(tool.Caption);
                item->setVisible(menus.ToolsItemVisible(index));
            });
    }
}

int32_t frmMain::UploadStoredFile(clsSingleStoredFileByt& storedFile, const QString& caption)
{
    // A running script hands the file over: the upload is its work, inside the run's.
    const PortWork uploading = Working(BusyState::Work::DirectUpload, [this] { clsIO->RequestCancelPrint(); });
    const int32_t kept = storedFile.GeneralLongValue();
    // A window that refuses the file without sending it leaves this result:
    // nothing sent must not pass for sent.
    storedFile.SetGeneralLongValue(DirectUploadResult::NotWritten);
    const int32_t result = SendStoredFileToUploadWindow(UploadHost(), storedFile, caption);
    storedFile.SetGeneralLongValue(kept);
    return DirectUploadResult::ScriptError(result);
}

int32_t frmMain::UploadFileDirectly(const QString& fileName)
{
    if (RefusedWhileBusy(kSendRefusal))
        return DirectUploadResult::NotWritten;
    // A cancel left by earlier work (a cancelled job, a port that failed to
    // open) would end the upload before its first byte, without a word.
    clsIO->ResetCancelPrint();
    return SendFileDirectly(fileName);
}

int32_t frmMain::SendFileDirectly(const QString& fileName)
{
    const PortWork uploading = Working(BusyState::Work::DirectUpload, [this] { clsIO->RequestCancelPrint(); });
    QString name = fileName;
    return LoadFileIntoStoredFile(
        UploadHost(), name, QStringLiteral("Upload File - ") + mdlFileFunctions::RemovePath(fileName), QByteArray(), 0);
}

void frmMain::UploadCommand()
{
    if (mdlKeyboardHook::bolControlCaptions())
        AskAndUploadFileDirectly();
    else
        ShowUploadWindow();
}

void frmMain::AskAndUploadFileDirectly()
{
    if (RefusedWhileBusy(kSendRefusal))
        return;
    const QString file =
        AskForFile(platform::FileDialogRequest::Open, QStringLiteral("Upload File Directly to Printer"),
                   {kAllFilesFilter}, QStringLiteral("LastOpenDirectUpload"), QString());
    if (!file.isEmpty())
        UploadFileDirectly(file);
}

void frmMain::PrintTestSlip(int32_t kind)
{
    if (RefusedWhileBusy(kSendRefusal))
        return;
    const std::shared_ptr<clsPrinter> printer = Globals()->objCurrentPrinter;
    const QString width = Globals()->objSettings->PrinterWidth();
    const std::shared_ptr<clsSingleStoredFileByt> slip = printer ? printer->TestByIntendedWidth(width, kind) : nullptr;
    if (!slip) {
        platform::MsgBox(QStringLiteral("The printer profile holds no such test slip for the selected paper width."),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    // The upload borrows fields of the file: the profile's own slip stays untouched.
    clsSingleStoredFileByt sent = *slip;
    // Nor does a cancel left by earlier work end the slip.
    clsIO->ResetCancelPrint();
    const PortWork printing = Working(BusyState::Work::TestSlip, [this] { clsIO->RequestCancelPrint(); });
    SendStoredFileToUploadWindow(UploadHost(), sent, script::commands::TestSlipCaption(kind, slip->Name()));
}
