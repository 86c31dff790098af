// The upload window's transfers: a listed file sent with its progress, and the
// direct upload of a stored file shown as the progress frame alone.

#include "frmUploadFile.h"

#include "UploadKinds.h"
#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "core/mdlError.h"
#include "documents/clsSingleStoredFileByt.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "platform/SystemErrors.h"
#include "printer/clsPrinter.h"
#include "script/clsScriptProcessor.h"
#include "script/commands/frmExecuteScript.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeWidget>

#include <cerrno>

namespace {
constexpr int32_t kLoadMonitoringFamily = 10;
const QString kCancel = QStringLiteral("Cancel");
const QString kBeginUpload = QStringLiteral("Begin Upload");

// Transfers of every upload window: the port takes one at a time.
int g_transfersRunning = 0;

class TransferScope {
public:
    TransferScope() { ++g_transfersRunning; }
    ~TransferScope() { --g_transfersRunning; }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;
};
} // namespace

bool frmUploadFile::TransferRunning() const { return g_transfersRunning > 0 || cmdBegin->text() == kCancel; }

void frmUploadFile::CancelTransfer()
{
    if (m_transfer)
        m_transfer->Cancel();
    else
        m_host.io.RequestCancelPrint();
}

void frmUploadFile::SetListControlsEnabled(bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(lstFiles), static_cast<QWidget*>(cmdAdd),
                             static_cast<QWidget*>(cmdRemove), static_cast<QWidget*>(cboFileType)})
        control->setEnabled(enabled);
}

void frmUploadFile::ShowProgress(qint64 sent, qint64 total)
{
    lblUploadProgress->setText(UploadTransfer::ByteCountText(sent));
    const int32_t position = UploadTransfer::ProgressPosition(sent, total);
    if (position != ProgressBar1->value())
        ProgressBar1->setValue(position);
}

void frmUploadFile::SaveFamily10Settings()
{
    if (bolCommSettingsSaved)
        return;
    m_savedPollEnabled = m_host.io.PollEnabled();
    m_savedLeavePortsOpen = m_host.io.CommSettings->LeavePortsOpen();
    m_savedSaving = m_host.io.CommSettings->EnableSavingOfSettings();
    // The transfer's values never reach the settings file: a run that dies leaves the user's behind.
    m_host.io.CommSettings->setEnableSavingOfSettings(false);
    m_host.io.setPollEnabled(false);
    m_host.io.CommSettings->LeavePortsOpen = true;
    bolCommSettingsSaved = true;
}

void frmUploadFile::RestoreFamily10Settings()
{
    if (!bolCommSettingsSaved)
        return;
    bolCommSettingsSaved = false;
    m_host.io.CommSettings->LeavePortsOpen = m_savedLeavePortsOpen;
    m_host.io.setPollEnabled(m_savedPollEnabled);
    m_host.io.CommSettings->setEnableSavingOfSettings(m_savedSaving);
}

int32_t frmUploadFile::UploadFileWithProgressUpdate(QString& FilePath, std::unique_ptr<QFile>& FileHandle,
                                                    bool OpenOnly, bool Interactive)
{
    return mdlError::Trapped(QStringLiteral("UploadFile:UploadFileWithProgressUpdate"), int32_t(0), [&]() -> int32_t {
        const bool loadMonitoring = CurrentPrinter()->LegacyInterfaceEnum() == kLoadMonitoringFamily;
        if (loadMonitoring)
            SaveFamily10Settings();
        const int32_t blockSize = m_host.io.RequestedBlockSize();
        if (!FileHandle) {
            errno = 0;
            auto file = std::make_unique<QFile>(FilePath);
            const platform::RegularFileOpen opened = platform::OpenRegularFile(*file);
            if (opened != platform::RegularFileOpen::Opened) {
                if (Interactive) {
                    const int32_t code = opened == platform::RegularFileOpen::NotRegular ? platform::ERROR_ACCESS_DENIED
                                         : errno != 0 ? platform::WinErrorFromErrno(errno)
                                                      : 0;
                    const QString reason =
                        code != 0 ? platform::SystemErrorText(code) : file->errorString() + QStringLiteral(". ");
                    platform::MsgBox(QStringLiteral("An error occurred accessing the file \"") + FilePath +
                                         QStringLiteral("\". The error was: ") + reason +
                                         QStringLiteral("The upload operation has been aborted."),
                                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
                }
                // Nothing was sent: the temporary port settings go back at once.
                RestoreFamily10Settings();
                FilePath.clear();
                return -1;
            }
            FileHandle = std::move(file);
            if (OpenOnly)
                return 2;
        }

        TransferScope running;
        const qint64 total = FileHandle->size();
        SetListControlsEnabled(false);
        lblTotalBytes->setText(UploadTransfer::ByteCountText(total));
        lblUploadProgress->setText(QStringLiteral("0 bytes"));
        lblstatus->hide();
        cmdBegin->setText(kCancel);
        fraProgress->repaint();
        UploadTransfer transfer(m_host.io);
        const QScopedValueRollback<UploadTransfer*> current(m_transfer, &transfer);
        const UploadTransfer::Outcome outcome = transfer.SendFile(
            *FileHandle, total, blockSize,
            {[&](qint64 sent) { ShowProgress(sent, total); }, [] { QCoreApplication::processEvents(); }});
        auto followUp = UploadTransfer::FollowUp::None;
        if (outcome == UploadTransfer::Outcome::Complete) {
            followUp = UploadTransfer::FollowUpAfter(Interactive, !cboFileType->isHidden(), cboFileType->currentText(),
                                                     CurrentPrinter()->LegacyInterfaceEnum());
            emit FileSent(followUp);
        } else if (outcome != UploadTransfer::Outcome::Cancelled) {
            platform::MsgBox(outcome == UploadTransfer::Outcome::WriteFailed
                                 ? QStringLiteral("The file could not be written to the printer. The upload operation "
                                                  "has been aborted.")
                                 : QStringLiteral("The file could not be read from disk. The upload operation has "
                                                  "been aborted."),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        }

        if (bolCommSettingsSaved) {
            RestoreFamily10Settings();
            m_host.io.ClosePorts(true);
            m_host.io.QueryOpenPorts(false);
        }
        lblPleaseWait->hide();
        ProgressBar1->show();
        lblstatus->hide();
        m_host.io.ResetCancelPrint();
        SetListControlsEnabled(true);
        FileHandle.reset();
        ProgressBar1->setValue(0);
        lblTotalBytes->clear();
        lblUploadProgress->clear();
        cmdBegin->setText(kBeginUpload);
        FilePath.clear();
        // The outcome stays in view until the next upload. A monitored load has
        // told its own outcome, which the bytes sent must not seem to confirm.
        if ((outcome == UploadTransfer::Outcome::Complete && followUp != UploadTransfer::FollowUp::LoadMonitoring) ||
            outcome == UploadTransfer::Outcome::Cancelled) {
            lblstatus->setText(
                outcome == UploadTransfer::Outcome::Complete
                    ? QStringLiteral("Upload complete: %1 sent.").arg(UploadTransfer::ByteCountText(total))
                    : QStringLiteral("The upload was cancelled."));
            lblstatus->show();
        }
        // A close asked for meanwhile waits until the caller's handler has returned.
        if (std::exchange(m_closePending, false))
            QTimer::singleShot(0, this, [this] { close(); });
        return 1;
    });
}

void frmUploadFile::DirectUpload(clsSingleStoredFileByt& file)
{
    file.SetGeneralLongValue(UploadTransfer::DirectSent);
    if (file.DataLength() == 0) {
        hide();
        return;
    }
    const QByteArray data = file.UncompressedData();
    if (data.isEmpty()) {
        // Data that cannot be unpacked cannot be sent; the caller hears a failure.
        file.SetGeneralLongValue(UploadTransfer::DirectWriteFailed);
        return;
    }
    TransferScope running;
    setWindowTitle(file.GeneralByteArrayAsString());
    findChild<QWidget*>(QStringLiteral("fraLists"))->hide();
    for (QWidget* control :
         {static_cast<QWidget*>(cboFileType), static_cast<QWidget*>(btnErase), static_cast<QWidget*>(lblFileType),
          static_cast<QWidget*>(lblFileToUpload), static_cast<QWidget*>(lstFiles), static_cast<QWidget*>(cmdAdd),
          static_cast<QWidget*>(cmdRemove)})
        control->hide();
    SetListControlsEnabled(false);
    fraProgress->setTitle(QStringLiteral("Transfer Progress"));
    lblProgress->setText(QStringLiteral("Data Transferred:"));
    lblUploadProgress->setText(QStringLiteral("0 bytes"));
    lblFileSize->setText(QStringLiteral("Data Size:"));
    lblTotalBytes->setText(UploadTransfer::ByteCountText(data.size()));
    cmdBegin->setText(kCancel);
    cmdBegin->setEnabled(true);
    adjustSize();

    QPointer<frmExecuteScript> progress = m_host.progressWindow;
    const bool besideProgress = progress && progress->isVisible() && !progress->isMinimized();
    const int progressTop = progress ? progress->y() : 0;
    const bool mainShown = m_host.mainWindow && m_host.mainWindow->isVisible();
    if (besideProgress) {
        progress->setEnabled(false);
        progress->cmdCancel->hide();
        show();
        move(x(), progress->frameGeometry().bottom() + 1);
    } else if (mainShown) {
        show();
    }
    fraProgress->repaint();

    // Its one button cancels the transfer.
    const QMetaObject::Connection cancel = connect(cmdBegin, &QPushButton::clicked, this, [this] { CancelTransfer(); });
    UploadTransfer transfer(m_host.io);
    const QScopedValueRollback<UploadTransfer*> current(m_transfer, &transfer);
    const UploadTransfer::Outcome outcome =
        transfer.SendData(data, m_host.io.RequestedBlockSize(),
                          {[&](qint64 sent) {
                               ShowProgress(sent, data.size());
                               lblUploadProgress->repaint();
                               ProgressBar1->repaint();
                           },
                           [&] {
                               // The running script is served as its own idle time would.
                               if (m_host.scriptProcessor && m_host.scriptProcessor->Running())
                                   m_host.scriptProcessor->DoIdle();
                               else
                                   QCoreApplication::processEvents();
                           }});
    disconnect(cancel);
    file.SetGeneralLongValue(UploadTransfer::ResultCode(outcome));

    hide();
    cmdBegin->setText(QStringLiteral("Begin"));
    m_host.io.ResetCancelPrint();
    if (progress) {
        progress->setEnabled(true);
        if (besideProgress && progress->isVisible()) {
            progress->move(progress->x(), progressTop);
            progress->cmdCancel->show();
        }
    }
}
