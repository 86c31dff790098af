// Begin Upload: the selected file is checked against the printer family,
// announced, sent, and for firmware the load is followed to its end.

#include "frmUploadFile.h"

#include "BeginUpload.h"
#include "FirmwareLoadMonitor.h"
#include "comm/clsCommuncation.h"
#include "core/FileFunctions.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/mdlError.h"
#include "platform/MessageBox.h"
#include "printer/XmlStatusReader.h"
#include "printer/clsPrinter.h"
#include "printer/mdlPrinterDecFunctions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidgetItem>

#include <utility>

namespace {
const QString kCancel = QStringLiteral("Cancel");
const QString kBeginUpload = QStringLiteral("Begin Upload");

QString StageText(FirmwareLoadMonitor::Mrxm3Stage stage)
{
    switch (stage) {
    case FirmwareLoadMonitor::Mrxm3Stage::Waiting:
    case FirmwareLoadMonitor::Mrxm3Stage::Received:
        return QStringLiteral("Waiting for printer...");
    case FirmwareLoadMonitor::Mrxm3Stage::Programmed:
        return QStringLiteral("Printer is storing...");
    case FirmwareLoadMonitor::Mrxm3Stage::Stored:
        return QStringLiteral("Waiting for burn (65 sec)...");
    case FirmwareLoadMonitor::Mrxm3Stage::Complete:
        break;
    }
    return QStringLiteral("Operation complete.");
}
} // namespace

void frmUploadFile::ConnectBeginUpload()
{
    objXMLProc = std::make_shared<XmlStatusReader>();
    objXMLProc->objCommObject = &m_host.io;
    connect(cmdBegin, &QPushButton::clicked, this, [this] { cmdBegin_Click(); });
    connect(this, &frmUploadFile::FileSent, this, &frmUploadFile::FollowFirmwareLoad);
}

void frmUploadFile::cmdBegin_Click()
{
    mdlError::Trapped(QStringLiteral("UploadFile:cmdBegin.Click"), [&] {
        repaint();
        QCoreApplication::processEvents();
        if (cmdBegin->text() == kCancel) {
            CancelTransfer();
            return;
        }
        std::unique_ptr<QFile> file;
        if (cmdBegin->text() == kBeginUpload) {
            const QPointer<frmUploadFile> alive(this);
            const QTreeWidgetItem* item = SelectedItem();
            if (!item) {
                platform::MsgBox(QStringLiteral("Please select an item to upload."), platform::MsgButtons::OK,
                                 platform::MsgIcon::Critical);
            } else if (QString path = mdlFileFunctions::ExpandAppPath(Tag(item));
                       UploadFileWithProgressUpdate(path, file, true, true) == 2) {
                // The preparation waits for the printer with events running: until
                // the transfer takes over, the button cancels it instead of
                // starting a second run.
                cmdBegin->setText(kCancel);
                const QString printerName = mdlPrinterDecFunctions::GetPrinterNameFromGUID(
                    Globals()->objSettings ? Globals()->objSettings->PrinterType() : QString());
                const bool send = BeginUpload(m_host.io, *objXMLProc, bolBootLoadPending)
                                      .Prepare(cboFileType->currentText(), CurrentPrinter()->LegacyInterfaceEnum(),
                                               printerName, path);
                if (!alive)
                    return;
                cmdBegin->setText(kBeginUpload);
                if (send)
                    UploadFileWithProgressUpdate(path, file, false, true);
                else if (std::exchange(m_closePending, false))
                    close();
            }
        }
        file.reset();
        m_host.io.BytesWritten = 0;
    });
}

void frmUploadFile::FollowFirmwareLoad(UploadTransfer::FollowUp followUp)
{
    FirmwareLoadMonitor monitor(m_host.io, *objXMLProc, bolBootLoadPending);
    switch (followUp) {
    case UploadTransfer::FollowUp::AfterLoadCheck:
        monitor.CheckAfterLoad(CurrentPrinter()->LegacyInterfaceEnum());
        break;
    case UploadTransfer::FollowUp::LoadMonitoring: {
        lblPleaseWait->setText(QStringLiteral("Please wait while the Quorvel monitors your firmware upload."));
        lblPleaseWait->show();
        ProgressBar1->hide();
        lblstatus->show();
        FirmwareLoadMonitor::Mrxm3Options options;
        options.stageShown = [this](FirmwareLoadMonitor::Mrxm3Stage stage) {
            lblstatus->setText(StageText(stage));
            lblstatus->repaint();
        };
        monitor.MonitorMrxm3Load(options);
        break;
    }
    case UploadTransfer::FollowUp::None:
        break;
    }
}
