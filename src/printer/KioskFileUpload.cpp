#include "printer/KioskFileUpload.h"

#include "comm/clsCommuncation.h"
#include "core/FileFunctions.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QVariantList>

#include <cerrno>
#include <cstring>

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

const QString kAborted = QStringLiteral("Firmware upload process aborted.");

void Exclaim(const QString& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation); }
void Inform(const QString& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Information); }

} // namespace

KioskFileUpload::KioskFileUpload(clsCommuncation& connection, KioskUploadDisplay& display,
                                 std::function<int32_t()> family)
    : m_connection(connection),
      m_display(display),
      m_family(std::move(family))
{
}

KioskFileUpload::~KioskFileUpload() { RestoreAfterMRXM3(); }

int32_t KioskFileUpload::UploadFileWithProgressUpdate(QString& fileName, std::unique_ptr<QFile>& file, bool checkOnly,
                                                      bool showMessages)
{
    SwitchForMRXM3();
    if (!file) {
        auto opened = std::make_unique<QFile>(fileName);
        const bool exists = !fileName.isEmpty() && mdlFileFunctions::FileExists(fileName);
        const platform::RegularFileOpen state =
            exists ? platform::OpenRegularFile(*opened) : platform::RegularFileOpen::Failed;
        if (state != platform::RegularFileOpen::Opened) {
            const QString reason = state == platform::RegularFileOpen::NotRegular
                                       ? QStringLiteral("it is not a regular file")
                                   : exists ? QString::fromLocal8Bit(std::strerror(errno))
                                            : QString();
            if (!fileName.isEmpty() && showMessages)
                Exclaim('"' + fileName +
                        QStringLiteral("\" could not be opened. Please make sure the file is not in use by another "
                                       "program. (") +
                        reason + ')');
            fileName.clear();
            return FileMissing;
        }
        if (opened->size() == 0) {
            if (!fileName.isEmpty() && showMessages)
                Exclaim('"' + fileName + QStringLiteral("\" is zero bytes and cannot be uploaded."));
            fileName.clear();
            return FileEmpty;
        }
        file = std::move(opened);
        if (checkOnly)
            return FileChecked;
    }

    const qint64 size = file->size();
    m_display.TransferStarted(size);
    switch (SendBlocks(*file, size)) {
    case Sent::Whole:
        Closing(m_family(), showMessages);
        break;
    case Sent::Refused:
        MsgBox(QStringLiteral("The printer did not take the whole file. Upload aborted."), MsgButtons::OK,
               MsgIcon::Critical);
        break;
    case Sent::Cancelled:
        break;
    }

    if (m_family() == kMRXM3Family)
        RestoreAfterMRXM3();
    m_connection.ResetCancelPrint();
    m_display.TransferEnded();
    file.reset();
    fileName.clear();
    return FileSent;
}

void KioskFileUpload::Abandon(std::unique_ptr<QFile>& file)
{
    file.reset();
    RestoreAfterMRXM3();
}

void KioskFileUpload::SwitchForMRXM3()
{
    if (m_family() != kMRXM3Family || m_switched)
        return;
    m_keptPolling = m_connection.PollEnabled();
    m_keptLeaveOpen = m_connection.CommSettings->LeavePortsOpen();
    m_connection.setPollEnabled(false);
    m_connection.CommSettings->LeavePortsOpen = true;
    m_switched = true;
}

void KioskFileUpload::RestoreAfterMRXM3()
{
    if (!m_switched)
        return;
    m_connection.CommSettings->LeavePortsOpen = m_keptLeaveOpen;
    m_connection.setPollEnabled(m_keptPolling);
    m_connection.ClosePorts(false);
    (void)m_connection.QueryOpenPorts(true);
    m_switched = false;
}

KioskFileUpload::Sent KioskFileUpload::SendBlocks(QFile& file, qint64 size)
{
    const int32_t blockSize =
        qMax<int32_t>(1, m_connection.TransmitPortIsSerial() ? m_connection.CommSettings->SerialTransmitBlockSize()
                                                             : m_connection.CommSettings->TransmitBlockSize());
    QByteArray block(blockSize, '\0');
    qint64 sent = 0;
    int32_t bar = 0;
    while (sent < size && !m_connection.CancelPrint()) {
        const qint64 got = file.read(block.data(), blockSize);
        if (got <= 0)
            break;
        sent += got;
        // A block that did not go out leaves a hole: nothing after it may follow.
        if (m_connection.WriteDataByt(block, int32_t(got), false, false) != 0)
            return m_connection.CancelPrint() ? Sent::Cancelled : Sent::Refused;
        bar = int32_t(qMin<qint64>(kBarMaximum, sent * kBarMaximum / size));
        m_display.TransferProgress(sent, bar);
        QCoreApplication::processEvents();
    }
    return m_connection.CancelPrint() ? Sent::Cancelled : Sent::Whole;
}

void KioskFileUpload::Closing(int32_t family, bool showMessages)
{
    if (m_connection.CancelPrint())
        return;
    if (family == kMRXM3Family) {
        MonitorFirmwareLoad();
    } else if (showMessages && family == kPVSFamily) {
        (void)m_connection.WriteByteSeq({0x1B, 0x3F});
        Inform(QStringLiteral("Firmware load complete."));
    } else if (showMessages) {
        Inform(QStringLiteral("Please wait for the presenter motor to spin, then click OK."));
    }
}

void KioskFileUpload::MonitorFirmwareLoad()
{
    m_display.MonitorStarted(QStringLiteral("Please wait while the Quorvel monitors your firmware upload."));
    m_display.MonitorState(QStringLiteral("Waiting for printer..."));
    QCoreApplication::processEvents();
    struct Step {
        const char* awaited;
        const char* failure;
        const char* nextState;
        int32_t pauseMs;
    };
    static const Step kSteps[] = {
        {"Prog received\r\nErasing Flash\r\nExecuting from RAM\r\n",
         "The printer did not confirm that it received the firmware file.", "Waiting for printer...", 400},
        {"Programming\r\n", "The printer did not confirm that it was programming the firmware.",
         "Printer is storing...", 1500},
        {"Program stored\r\n", "The printer did not confirm that the program was stored.",
         "Waiting for burn (65 sec)...", 0},
    };
    for (const Step& step : kSteps) {
        if (!ReplyIs(step.awaited)) {
            MsgBox(QString::fromLatin1(step.failure));
            return;
        }
        m_display.MonitorState(QString::fromLatin1(step.nextState));
        if (step.pauseMs > 0 && PausedAndCancelled(step.pauseMs))
            return;
    }
    if (!m_connection.WaitForCTSFlipFlop(65000)) {
        MsgBox(m_connection.CancelPrint()
                   ? kAborted
                   : QStringLiteral("The printer did not signal that the firmware had started properly."));
        return;
    }
    m_display.MonitorState(QStringLiteral("Operation complete."));
    MsgBox(QStringLiteral("The firmware loading process completed successfully."));
}

bool KioskFileUpload::ReplyIs(const QByteArray& awaited)
{
    int32_t timeLimit = -1;
    return m_connection.GetAllDataByt(timeLimit) == awaited;
}

bool KioskFileUpload::PausedAndCancelled(int32_t milliseconds)
{
    m_connection.Sleep(milliseconds);
    if (!m_connection.CancelPrint())
        return false;
    MsgBox(kAborted);
    return true;
}
