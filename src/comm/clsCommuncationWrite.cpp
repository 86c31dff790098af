// Delivering blocks to the open connection, and the messages of its failures.

#include "clsCommuncation.h"

#include "core/mdlError.h"
#include "platform/clsPortIO.h"

#include <QCoreApplication>
#include <QIODevice>

namespace {
const QString kWriteFailedText = QStringLiteral(
    "The system failed to write data to the transmitting port. This can be caused by the following situations:"
    "\r\n\r\n1. The printer is turned off, not connected, or not ready to accept commands. Check all connections."
    "\r\n\r\n2. Some commands require a delay after issuing them, such as the Full Reset command. Try inserting a "
    "Delay command after commands which cause the printer to not accept data."
    "\r\n\r\n3. You may need to select a different port in the Options dialog window."
    "\r\n\r\n4. You may need to restart your computer. If a port is left open by a previous session, or by another "
    "application, that port may not be closed properly.");
} // namespace

int16_t clsCommuncation::DoError(int32_t code)
{
    return mdlError::Trapped(QStringLiteral("ClsIO.DoError"), int16_t(AnswerGiveUp), [&] {
        QCoreApplication::processEvents();
        switch (code) {
        case ErrorOpenFailed:
            ShowMessage(QStringLiteral("The transmitting port failed to open. You may need to select a different "
                                       "port in the Options dialog window."),
                        platform::MsgButtons::OK, platform::MsgIcon::Critical);
            ClosePorts(false);
            return int16_t(AnswerGiveUp);
        case ErrorWriteFailed: {
            const bool retry = ShowMessage(kWriteFailedText, platform::MsgButtons::RetryCancel,
                                           platform::MsgIcon::Critical)
                               == platform::vbRetry;
            if (!retry)
                CancelPrint = true;
            ClosePorts(false);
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
    int32_t result = 1;
    const bool finished = mdlError::Trapped(QStringLiteral("clsCommuncation:WriteDatabyt"), false, [&] {
        Trace(QStringLiteral("WriteDataByt:%1").arg(lngDataLen));
        if (lngDataLen <= 0) {
            result = 0;
            return false;
        }
        // Never beyond the caller's block, whatever length it claims.
        const QByteArray block = bytInData.left(lngDataLen);
        if (ExplicitOpenPorts() != OpenDone)
            return true;
        switch (m_interface) {
        case InterfaceFile:
            if (m_file && m_file->write(block) == block.size()) {
                BytesWritten += lngDataLen;
                result = 0;
                return false;
            }
            ShowMessage(QStringLiteral("There was an error writing to file. The error was: %1")
                            .arg(m_file ? m_file->errorString() : QStringLiteral("No file is open.")),
                        platform::MsgButtons::OK, platform::MsgIcon::None);
            CancelPrint = true;
            return true;
        case InterfaceEmulation:
            emit EmulationDataOutByt(block, lngDataLen);
            BytesWritten += lngDataLen;
            result = 0;
            return false;
        default:
            if (LowLevelWrite(block, bolNoDoEvents)) {
                BytesWritten += lngDataLen;
                result = 0;
            }
            return true;
        }
    });
    if (finished) {
        Trace(QStringLiteral("WriteDatabyt:OUTPOINT:%1").arg(CancelPrint ? QStringLiteral("True") : QStringLiteral("False")));
        if (!CommSettings->LeavePortsOpen()) {
            ClosePorts(false);
            emit PortStatusChange();
        }
        if (bolAutomaticallyResetCancelPrint)
            ResetCancelPrint();
    }
    return result;
}

bool clsCommuncation::LowLevelWrite(const QByteArray& data, bool noPump)
{
    return mdlError::Trapped(QStringLiteral("clsCommuncation:LowLevelWrite"), false, [&] {
        QByteArray remaining = data;
        for (;;) {
            const int32_t taken = m_io->SendBytes(remaining);
            if (!noPump)
                QCoreApplication::processEvents();
            if (taken >= remaining.size())
                return true;
            if (DoError(ErrorWriteFailed) == AnswerGiveUp)
                return false;
            remaining.remove(0, qMax(0, taken));
        }
    });
}
