// Delivering blocks to the open connection, and the messages of its failures.

#include "clsCommuncation.h"

#include "comm/ExecuteScriptDisplay.h"
#include "core/RaisedError.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "core/mdlError.h"
#include "mdlNetwork.h"
#include "platform/BoundedWait.h"
#include "platform/CodePage1252.h"
#include "platform/DevicePortIO.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QTimer>

#include <limits>
#include <utility>

namespace {
const QString kWriteFailedText = QStringLiteral(
    "The system failed to write data to the transmitting port. This can be caused by the following situations:"
    "\r\n\r\n1. The printer is turned off, not connected, or not ready to accept commands. Check all connections."
    "\r\n\r\n2. Some commands require a delay after issuing them, such as the Full Reset command. Try inserting a "
    "Delay command after commands which cause the printer to not accept data."
    "\r\n\r\n3. You may need to select a different port in the Options dialog window."
    "\r\n\r\n4. You may need to restart your computer. If a port is left open by a previous session, or by another "
    "application, that port may not be closed properly.");

const QString kLostLine = QStringLiteral("The connection to the device was lost. Attempting reconnect...");
const QString kLostQuestion =
    QStringLiteral("The connection to the device was lost. Would you like to retry the connection with the device?");
const QString kNotReadyQuestion = QStringLiteral(
    "The device is not ready to receive write data. Would you like to retry the connection with the device?");
const QString kUnsentAtCloseLine =
    QStringLiteral("%1 could not be delivered to the device before the connection closed.");
const QString kLostAtCloseLine =
    QStringLiteral("Data sent to the device may not have been delivered before the connection closed.");
const QString kAcknowledgedLine = QStringLiteral("Output to the device was stopped. The device acknowledged %1.");
const QString kOpenFailedText = QStringLiteral("The transmitting port failed to open.");
const QString kOtherPortAdvice =
    QStringLiteral("You may need to select a different port in the Options dialog window.");
constexpr int32_t kBlue = 0xFF0000;
constexpr int kWaitTickMs = 1;
// How often a transfer that does not wait for the printer counts what it has taken.
constexpr qint64 kCountIntervalMs = 100;
// How long the readiness test of a network printer waits for its echo.
constexpr int32_t kReadyPingMs = 250;

// The parallel status bits that stop a block, in the order they are looked at.
struct StatusText {
    int32_t bit;
    const char* text;
};
constexpr StatusText kParallelStatus[] = {
    {platform::PortIOInterface::ParallelNoPrinter, "The printer port is reporting that a printer is not connected."},
    {platform::PortIOInterface::ParallelBusy, "The printer port is reporting that the printer is busy."},
    {platform::PortIOInterface::ParallelPowerOff, "The printer port is reporting that the printer power is off."},
    {platform::PortIOInterface::ParallelNoPaper, "The printer port is reporting that the printer is out of paper."},
    {platform::PortIOInterface::ParallelOffline, "The printer port is reporting that the printer is offline."},
};
QString ByteCount(qint64 count)
{
    return count == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(count);
}
} // namespace

QString clsCommuncation::OpenFailureText() const
{
    QString text = kOpenFailedText;
    const QString reason = m_io->LastOpenError();
    if (!reason.isEmpty()) {
        QString port = GetPortName(CommSettings->TransmitPort());
        if (port.endsWith(u':'))
            port.chop(1);
        text += QStringLiteral(" %1: %2.").arg(port, reason);
    }
    // A run without a window has no Options dialog to point to.
    if (platform::ProgramQuestionsShown())
        text += u' ' + kOtherPortAdvice;
    return text;
}

int16_t clsCommuncation::DoError(int32_t code)
{
    return mdlError::Trapped(QStringLiteral("ClsIO.DoError"), int16_t(AnswerGiveUp), [&] {
        QCoreApplication::processEvents();
        switch (code) {
        case ErrorOpenFailed:
            ShowMessage(OpenFailureText(), platform::MsgButtons::OK, platform::MsgIcon::Critical, QString(),
                        kOpenFailedHelp);
            ClosePorts(false);
            return int16_t(AnswerGiveUp);
        case ErrorWriteFailed: {
            const bool retry = ShowMessage(kWriteFailedText, platform::MsgButtons::RetryCancel,
                                           platform::MsgIcon::Critical) == platform::vbRetry;
            if (!retry)
                RequestCancelPrint();
            const bool network = m_interface == InterfaceTCPIP;
            ClosePorts(false);
            // A network printer that is given up on is connected again by
            // the next write, not now only to be reset.
            if (retry || !network)
                QueryOpenPorts(false);
            return int16_t(retry ? AnswerRetry : AnswerGiveUp);
        }
        case ErrorNegotiationFailed:
            ShowMessage(QStringLiteral("The parallel port failed to negotiate the requested protocols. You may want "
                                       "to loosen the requirements for negotiation under the options menu."),
                        platform::MsgButtons::OK, platform::MsgIcon::Critical);
            ClosePorts(false);
            return int16_t(AnswerGiveUp);
        default:
            return int16_t(AnswerGiveUp);
        }
    });
}

int32_t clsCommuncation::WriteDataByt(const QByteArray& bytInData, int32_t lngDataLen,
                                      bool bolAutomaticallyResetCancelPrint, bool bolNoDoEvents)
{
    if (NotOwnersCall())
        return 1;
    int32_t result = 1;
    bool delivered = false;
    const int32_t writtenBefore = BytesWritten;
    const bool finished = mdlError::Trapped(QStringLiteral("clsCommuncation:WriteDatabyt"), false, [&] {
        TraceMade([&] { return QStringLiteral("WriteDataByt:%1").arg(lngDataLen); });
        if (lngDataLen <= 0) {
            result = 0;
            return false;
        }
        // Never beyond the caller's block, whatever length it claims.
        const QByteArray block = bytInData.left(lngDataLen);
        if (ExplicitOpenPorts() != OpenDone)
            return true;
        if (!m_transfer)
            MarkAcknowledged();
        WriteOutcome outcome = WriteOutcome::NotDelivered;
        switch (m_interface) {
        case InterfaceFile:
            if (m_file && m_file->write(block) == block.size()) {
                BytesWritten += lngDataLen;
                result = 0;
                return false;
            }
            platform::MsgBox(QStringLiteral("There was an error writing to file. The error was: %1")
                                 .arg(m_file ? m_file->errorString() : QStringLiteral("No file is open.")));
            RequestCancelPrint();
            return true;
        case InterfaceEmulation:
            emit EmulationDataOutByt(block, lngDataLen);
            BytesWritten += lngDataLen;
            result = 0;
            return false;
        case InterfaceTCPIP:
            outcome = WriteToTcp(block, bolNoDoEvents);
            break;
        case InterfaceUSB:
            outcome = WriteToUsb(block, bolNoDoEvents);
            break;
        case InterfaceDriver:
            if (CheckDriverReady(DriverPrinterName()) && SendDataToDriver(DriverPrinterName(), block)) {
                BytesWritten += lngDataLen;
                result = 0;
            }
            return true;
        default:
            outcome = WriteToSerialOrParallel(block, bolNoDoEvents);
            break;
        }
        delivered = outcome == WriteOutcome::Delivered;
        if (outcome != WriteOutcome::NotDelivered)
            result = 0;
        return true;
    });
    if (finished) {
        TraceMade([&] {
            return QStringLiteral("WriteDatabyt:OUTPOINT:%1")
                .arg(CancelPrint() ? QStringLiteral("True") : QStringLiteral("False"));
        });
        if (!CommSettings->LeavePortsOpen()) {
            // The block counts only once the close has delivered what the
            // system still held of it and the printer has closed in order:
            // what its acknowledgements counted of it goes again.
            if (result != 0) {
                // A network printer lost before our close may have
                // acknowledged the whole block, which then counted.
                if (m_interface == InterfaceTCPIP)
                    BytesWritten = writtenBefore;
                ClosePorts(false);
            } else if (!ClosePortsInOrder()) {
                delivered = false;
                result = 1;
                BytesWritten = writtenBefore;
            }
            emit PortStatusChange();
        }
        if (delivered)
            BytesWritten += lngDataLen;
        if (bolAutomaticallyResetCancelPrint)
            ResetCancelPrint();
    }
    return result;
}

bool clsCommuncation::ClosePortsInOrder()
{
    if (NotOwnersCall())
        return false;
    m_closeLostBytes = false;
    ClosePorts(false);
    if (!m_closeLostBytes)
        return true;
    // Nothing goes again, whatever the answer: a network printer is connected
    // again by the next write, not now only to be closed unused.
    (void)ShowMessage(kWriteFailedText, platform::MsgButtons::RetryCancel, platform::MsgIcon::Critical);
    RequestCancelPrint();
    return false;
}

void clsCommuncation::AddPanelLine(const QString& text) const
{
    if (clsMainWindowServices* mainWindow = Globals() ? Globals()->objMainWindow : nullptr)
        mainWindow->AddText(text, QString(), 9, true, false, false, kBlue, 0, true);
}

void clsCommuncation::ReportUnsentAtClose(int32_t unsent, bool stopped)
{
    if (unsent != 0) {
        m_closeLostBytes = true;
        AddPanelLine(unsent > 0 ? kUnsentAtCloseLine.arg(ByteCount(unsent)) : kLostAtCloseLine);
    }
    if (!stopped)
        return;
    // Told once: a later close tells only what came after. The transfer's
    // own count (AcknowledgedBytes) still runs from its start.
    const qint64 acknowledged = m_io->AcknowledgedCount();
    AddPanelLine(kAcknowledgedLine.arg(ByteCount(acknowledged - std::exchange(m_toldMark, acknowledged))));
}

void clsCommuncation::StopTcpOutput()
{
    RequestCancelPrint();
    // The next write connects again, if there is one.
    ClosePorts(false);
}

bool clsCommuncation::RetryStalledTcp()
{
    const int32_t state = m_io->TCPState();
    if ((state & platform::PortIOInterface::TCPLost) || !(state & platform::PortIOInterface::TCPReady)) {
        StopRunAfterTcpLoss();
        return false;
    }
    if (ShowMessage(kWriteFailedText, platform::MsgButtons::RetryCancel, platform::MsgIcon::Critical) ==
        platform::vbRetry)
        return true;
    StopTcpOutput();
    return false;
}

// TCP cannot tell how much of what the system took the peer received before
// the loss, so nothing is sent again: the run stops with the write failure.
// Blocks the peer had acknowledged whole before it went count.
void clsCommuncation::StopRunAfterTcpLoss()
{
    CountDelivered(m_io->UnsentCount());
    m_tcpLedger.Clear();
    (void)ShowMessage(kWriteFailedText, platform::MsgButtons::RetryCancel, platform::MsgIcon::Critical);
    StopTcpOutput();
}

bool clsCommuncation::AskTcpReconnect(bool& asked)
{
    AddPanelLine(kLostLine);
    // The first loss of a call is reconnected without asking.
    const bool retry = !asked || ShowMessage(kLostQuestion, platform::MsgButtons::RetryCancel,
                                             platform::MsgIcon::None) == platform::vbRetry;
    asked = true;
    if (!retry)
        return false;
    ClosePorts(false);
    (void)ExplicitOpenPorts();
    return true;
}

clsCommuncation::WriteOutcome clsCommuncation::WriteToTcp(const QByteArray& block, bool noPump)
{
    bool asked = false;
    while (m_io->TCPState() & platform::PortIOInterface::TCPLost) {
        if (m_io->TCPLostBytesInFlight()) {
            StopRunAfterTcpLoss();
            return WriteOutcome::NotDelivered;
        }
        if (!AskTcpReconnect(asked)) {
            RequestCancelPrint();
            return WriteOutcome::NotDelivered;
        }
    }
    asked = false;
    if (!(m_io->TCPState() & platform::PortIOInterface::TCPReady)) {
        SetWaitHandshake(true, true);
        m_readinessTimer->start(CommSettings->TCPWriteTimeout());
        platform::BoundedWait wait(platform::BoundedWait::NoLimit);
        wait.WakeEvery(kWaitTickMs);
        wait.Until([&] { return CancelPrint() || (m_io->TCPState() & platform::PortIOInterface::TCPReady); });
        m_readinessTimer->stop();
        if (CancelPrint()) {
            SetWaitHandshake(false);
            return WriteOutcome::NotDelivered;
        }
        while (!(m_io->TCPState() & platform::PortIOInterface::TCPReady)) {
            if (ShowMessage(kNotReadyQuestion, platform::MsgButtons::RetryCancel, platform::MsgIcon::None) !=
                platform::vbRetry) {
                SetWaitHandshake(false);
                RequestCancelPrint();
                return WriteOutcome::NotDelivered;
            }
            ClosePorts(false);
            (void)ExplicitOpenPorts();
        }
    }
    SetWaitHandshake(false);
    if (!LowLevelWrite(block, noPump))
        return WriteOutcome::NotDelivered;
    if (DefersDelivery()) {
        // A loss shows at the next block or at the end of the transfer; the
        // figure of delivered bytes follows a few times a second.
        if (m_countedClock.hasExpired(kCountIntervalMs)) {
            CountDelivered(m_io->UnsentCount());
            m_countedClock.start();
        }
        return WriteOutcome::Handed;
    }
    if (WaitForDelivery() != 0)
        return WriteOutcome::NotDelivered;
    m_io->RefreshConnectionState();
    // A peer that closed in order after taking every byte has the block.
    if ((m_io->TCPState() & platform::PortIOInterface::TCPLost) && m_io->TCPLostBytesInFlight()) {
        StopRunAfterTcpLoss();
        return WriteOutcome::NotDelivered;
    }
    return WriteOutcome::Handed;
}

// Outside a transfer every block is its caller's whole message, and a port
// closed after each block delivers it at the close anyway.
bool clsCommuncation::DefersDelivery() const { return m_transfer && CommSettings->LeavePortsOpen(); }

int32_t clsCommuncation::WaitForDelivery()
{
    while (!m_tcpLedger.Empty()) {
        const bool sent = m_io->WaitUntilSent();
        CountDelivered(m_io->UnsentCount());
        if (sent)
            return 0;
        // A cancel ends the wait where it stands, without a question.
        if (CancelPrint()) {
            StopTcpOutput();
            return 1;
        }
        if (!RetryStalledTcp())
            return 1;
    }
    return 0;
}

void clsCommuncation::CountDelivered(qint64 unsent)
{
    const int64_t delivered = m_tcpLedger.Settle(unsent);
    if (delivered == 0)
        return;
    // Past the largest count the figure starts again, as the interpreter's does.
    BytesWritten = delivered > std::numeric_limits<int32_t>::max() - int64_t(BytesWritten)
                       ? int32_t(delivered)
                       : BytesWritten + int32_t(delivered);
}

bool clsCommuncation::ParallelStatusAllowsWrite(bool noPump)
{
    bool statusRetried = false;
    for (;;) {
        Pump(noPump);
        if (statusRetried)
            Trace(QStringLiteral("RETRYPULLSTATUS"));
        if (m_parallelReadMode) {
            ClosePorts(false);
            (void)ExplicitOpenPorts();
        }
        const int32_t status = m_io->ParallelLineState();
        Trace(QStringLiteral("PULLSTATUS"));
        const StatusText* reported = nullptr;
        for (const StatusText& entry : kParallelStatus)
            if (status & entry.bit) {
                reported = &entry;
                break;
            }
        if (!reported)
            return true;
        if (!statusRetried) {
            // One silent reconnect per call before the user is asked.
            PortCleanup(false);
            ClosePorts(false);
            (void)ExplicitOpenPorts();
            statusRetried = true;
            continue;
        }
        const int answer = ShowMessage(QString::fromLatin1(reported->text), platform::MsgButtons::AbortRetryIgnore,
                                       platform::MsgIcon::None, QStringLiteral("Quorvel - Printer Status Error"));
        if (answer == platform::vbRetry)
            continue;
        PortCleanup(false);
        ClosePorts(false);
        (void)ExplicitOpenPorts();
        if (answer == platform::vbAbort)
            RequestCancelPrint();
        return false;
    }
}

clsCommuncation::WriteOutcome clsCommuncation::WriteToSerialOrParallel(const QByteArray& block, bool noPump)
{
    const bool parallel = m_interface == InterfaceParallel;
    if (parallel && CommSettings->PollBeforeWrite())
        PortCleanup(false);
    if (parallel && !CommSettings->DisableParallelStatusCheck()) {
        if (!ParallelStatusAllowsWrite(noPump))
            return WriteOutcome::NotDelivered;
    }
    if (CommSettings->TransmitPort().startsWith(QLatin1String("COM")) &&
        CommSettings->Handshaking() == QLatin1String("Hardware (Quorvel)"))
        return WriteWithOwnHandshake(block, noPump) ? WriteOutcome::Delivered : WriteOutcome::NotDelivered;
    return LowLevelWrite(block, noPump) ? WriteOutcome::Delivered : WriteOutcome::NotDelivered;
}

bool clsCommuncation::WriteWithOwnHandshake(const QByteArray& block, bool noPump)
{
    m_readinessTimer->setInterval(CommSettings->SerialWriteTimeoutBase());
    m_readinessTimer->stop();
    auto clearToSend = [this] { return (m_io->SerialLineState() & platform::PortIOInterface::SerialClearToSend) != 0; };
    bool waited = false;
    int32_t lastAnswer = 1;
    for (qsizetype i = 0; i < block.size(); ++i) {
        if (!clearToSend()) {
            bool firstPass = !waited;
            bool cancelled = false;
            platform::BoundedWait wait(platform::BoundedWait::NoLimit);
            wait.WakeEvery(kWaitTickMs);
            wait.Until([&] {
                if (clearToSend())
                    return true;
                if (!m_readinessTimer->isActive())
                    m_readinessTimer->start();
                SetWaitHandshake(true);
                if (CancelPrint()) {
                    cancelled = true;
                    return true;
                }
                // A byte the printer refused just before it held the line goes again.
                if (firstPass && i > 0 && lastAnswer == 0)
                    --i;
                firstPass = false;
                waited = true;
                return false;
            });
            if (cancelled) {
                SetWaitHandshake(false);
                m_readinessTimer->stop();
                return false;
            }
        }
        if (waited) {
            SetWaitHandshake(false);
            m_readinessTimer->start(); // the time limit starts anew from this byte
        }
        lastAnswer = m_io->SendByte(uint8_t(block.at(i)));
        if (CancelPrint()) {
            LogOutput(block.left(i + 1));
            m_readinessTimer->stop();
            return false;
        }
        if ((i + 1) % 512 == 0)
            Pump(noPump);
    }
    LogOutput(block);
    m_readinessTimer->stop();
    return true;
}

bool clsCommuncation::LowLevelWrite(const QByteArray& data, bool noPump)
{
    return mdlError::Trapped(QStringLiteral("clsCommuncation:LowLevelWrite"), false, [&] {
        QByteArray remaining = data;
        for (;;) {
            // Where the port can tell later what the printer took, the block
            // goes without waiting for it (WaitForDelivery).
            const int32_t taken = m_io->QueueBytes(remaining);
            if (m_interface == InterfaceTCPIP)
                m_tcpLedger.Handed(taken, int32_t(remaining.size()), int32_t(data.size()));
            Pump(noPump);
            if (taken >= remaining.size()) {
                if (!CancelPrint())
                    LogOutput(remaining);
                return true;
            }
            if (taken > 0)
                LogOutput(remaining.left(taken));
            // A cancel ends the write where it stands, without a question.
            if (CancelPrint()) {
                if (m_interface == InterfaceTCPIP)
                    StopTcpOutput();
                return false;
            }
            if (m_interface == InterfaceTCPIP) {
                if (!RetryStalledTcp())
                    return false;
                remaining.remove(0, taken);
                continue;
            }
            if (DoError(ErrorWriteFailed) == AnswerGiveUp)
                return false;
            remaining.remove(0, taken);
        }
    });
}

void clsCommuncation::Pump(bool noPump) const
{
    if (!noPump)
        QCoreApplication::processEvents();
}

void clsCommuncation::SetWaitHandshake(bool ticked, bool visible)
{
    if (!objWaitDisplay)
        return;
    objWaitDisplay->SetWaitHandshake(ticked);
    if (visible)
        objWaitDisplay->ShowWaitHandshake(true);
}

int32_t clsCommuncation::WriteData(const QString& Text, bool bolAutomaticallyResetCancelPrint)
{
    if (Text.isEmpty())
        return 1;
    const QByteArray bytes = BytArrayFromString(Text);
    return WriteDataByt(bytes, int32_t(bytes.size()), bolAutomaticallyResetCancelPrint, false);
}

int32_t clsCommuncation::WriteString(const QString& text)
{
    if (NotOwnersCall())
        return 1;
    if (m_interface == InterfaceParallel)
        SetParallelBiDiMode(false);
    return m_io->SendString(BytArrayFromString(text));
}

namespace {
// One byte of a byte list, or the failure the list reports.
uint8_t ByteOf(const QVariant& value)
{
    const auto source = QStringLiteral("BuildByteSeq");
    switch (value.typeId()) {
    case QMetaType::UChar:
        return uint8_t(value.value<uchar>());
    case QMetaType::Short:
    case QMetaType::Int: {
        const bool integer = value.typeId() == QMetaType::Short;
        const int number = value.toInt();
        if (number < 0 || number > 255)
            throw RaisedError(RuntimeError::Overflow, source,
                              integer ? QStringLiteral("Integer Assignment Overflow")
                                      : QStringLiteral("Long Assignment Overflow"));
        return uint8_t(number);
    }
    default:
        throw RaisedError(RuntimeError::InvalidProcedureCall, source, QStringLiteral("Illegal Data Type"));
    }
}

// Every value becomes one byte; a value that cannot is reported under the label
// and, when the handler lets the list go on, stays 0.
std::optional<QByteArray> BytesOf(const QVariantList& values, const QString& label)
{
    QByteArray bytes(values.size(), '\0');
    for (qsizetype i = 0; i < values.size(); ++i) {
        try {
            bytes[i] = char(ByteOf(values.at(i)));
        } catch (...) {
            if (mdlError::ReportCurrentException(label) != mdlError::AbortOperation)
                return std::nullopt;
        }
    }
    return bytes;
}
} // namespace

QByteArray clsCommuncation::BuildByteSeq(const QVariantList& values)
{
    return BytesOf(values, QStringLiteral("clsCommuncation:BuildByteSeq")).value_or(QByteArray());
}

int32_t clsCommuncation::WriteByteSeq(const QVariantList& values)
{
    const auto bytes = BytesOf(values, QStringLiteral("clsCommuncation:WriteBytSeq"));
    return bytes ? WriteDataByt(*bytes, int32_t(bytes->size()), false, false) : 0;
}

bool clsCommuncation::ReadyToWrite(bool& bolNotTestable)
{
    bolNotTestable = false;
    switch (m_interface) {
    case InterfaceSerial:
        if (CommSettings->Handshaking().contains(QLatin1String("Hardware")))
            return (m_io->SerialLineState() & platform::PortIOInterface::SerialClearToSend) != 0;
        bolNotTestable = true;
        return false;
    case InterfaceParallel:
        return !(m_io->ParallelLineState() & platform::PortIOInterface::ParallelNoPrinter);
    // A USB printer takes what its node takes; asking it would cost a round trip per block.
    case InterfaceUSB:
        return true;
    case InterfaceTCPIP: {
        mdlNetwork::EchoReply reply;
        const int32_t ping = mdlNetwork::PingAddress(TCP_IP_Addr(), QByteArray(32, ' '), reply, kReadyPingMs);
        return mdlNetwork::PrinterAnswers(ping, (m_io->TCPState() & platform::PortIOInterface::TCPReady) != 0);
    }
    default:
        bolNotTestable = true;
        return false;
    }
}

bool clsCommuncation::WaitForCTSFlipFlop(int32_t timeLimitMs)
{
    return mdlError::Trapped(QStringLiteral("ClsIO.WaitForCTSFlipFlop"), false, [&] {
        bool wentOff = false;
        bool pulse = false;
        platform::BoundedWait wait(timeLimitMs <= 0 ? platform::BoundedWait::NoLimit : qMin(timeLimitMs, 65535));
        wait.WakeEvery(kWaitTickMs);
        wait.Until([&] {
            if (!(m_io->SerialLineState() & platform::PortIOInterface::SerialClearToSend))
                wentOff = true;
            pulse = wentOff && (m_io->SerialLineState() & platform::PortIOInterface::SerialClearToSend);
            return pulse || CancelPrint();
        });
        return pulse && !CancelPrint();
    });
}

bool clsCommuncation::SafteyCheck(const QByteArray& bytTarget, int32_t offs, int32_t Length)
{
    if (offs >= 0 && Length >= 0 && int64_t(offs) + Length <= bytTarget.size())
        return true;
    // The copy is refused; the handler writes the recovery copies and the caller's read fails.
    mdlError::GlobalErrorHandler({QStringLiteral("clsCommuncation:SafteyCheck"), RuntimeError::SubscriptOutOfRange,
                                  QStringLiteral("clsCommuncation"),
                                  QStringLiteral("SafteyCheck failed. This indicates an issue with the Quorvel "
                                                 "software. Please contact Norvale."),
                                  0});
    return false;
}
