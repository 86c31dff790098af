// Reading what the printer sends when a caller asks for it, the request-reply
// pair, and the waits around printer commands.

#include "clsCommuncation.h"

#include "HeldReply.h"
#include "IncomingJoiner.h"
#include "comm/ExecuteScriptDisplay.h"
#include "core/RaisedError.h"
#include "core/mdlError.h"
#include "platform/BoundedWait.h"
#include "platform/CodePage1252.h"
#include "platform/DevicePortIO.h"

#include <cmath>

namespace {
// Replies never grow past this, whatever length a printer claims.
constexpr int32_t kReplyCapacity = 65535;
constexpr int32_t kReadTilNeedsSingleBytes = int32_t(0x80040607u);
constexpr int kWaitTickMs = 10;

// A length-prefixed reply states its own total, the two length bytes included.
int32_t PrefixedTotal(uint8_t high, uint8_t low) { return qBound(2, high * 256 + low, kReplyCapacity); }
} // namespace

class clsCommuncation::ReaderScope {
public:
    explicit ReaderScope(clsCommuncation& owner) : m_owner(owner) { ++m_owner.m_readersActive; }
    ~ReaderScope() { --m_owner.m_readersActive; }
    ReaderScope(const ReaderScope&) = delete;
    ReaderScope& operator=(const ReaderScope&) = delete;

private:
    clsCommuncation& m_owner;
};

int32_t clsCommuncation::BytesWaiting()
{
    switch (m_interface) {
    case InterfaceSerial:
    case InterfaceTCPIP:
    case InterfaceUSB:
        return m_io->InputCount();
    case InterfaceParallel:
        return CurrentBlockSize(); // a parallel port cannot tell; a whole block is assumed
    case InterfaceEmulation: {
        int32_t count = 0;
        emit RequestEmulationBufferUsage(count);
        return count;
    }
    default:
        return 0;
    }
}

bool clsCommuncation::DataAvailableToRead(bool& bolNotTestable)
{
    bolNotTestable = false;
    switch (m_interface) {
    case InterfaceSerial:
    case InterfaceTCPIP:
    case InterfaceUSB:
        return BytesWaiting() != 0;
    case InterfaceParallel:
    case InterfaceEmulation:
    case InterfaceFile:
        bolNotTestable = true;
        return true;
    default:
        return false;
    }
}

QString clsCommuncation::ReadTil(const QString& endStr, int32_t endStrLen, int32_t TimeOut, int32_t abortLen)
{
    return mdlError::Trapped(QStringLiteral("clsCommuncation:ReadTil"), QString(), [&] {
        ReaderScope reading(*this);
        if (m_interface == InterfaceEmulation) {
            if (endStrLen != 1 || abortLen != 1)
                throw RaisedError(kReadTilNeedsSingleBytes, QStringLiteral("clsCommunication:ReadTil"),
                                  QStringLiteral("endStrLen and abortLen must be 1 when using ReadTil with USB "
                                                 "or Emulation interfaces."));
            QString result;
            platform::BoundedWait wait(TimeOut);
            wait.WakeEvery(kWaitTickMs);
            wait.EndWhen([this] { return CancelPrint(); });
            wait.Until([&] {
                const QByteArray byte = AskEmulator(1);
                if (byte.isEmpty())
                    return false;
                LogInput(byte.left(1));
                if (platform::FromCp1252(byte.left(1)) == endStr)
                    result = endStr;
                return !result.isEmpty();
            });
            return result;
        }
        if (m_interface == InterfaceParallel)
            SetParallelBiDiMode(true);
        const QByteArray received = m_io->ReceiveUntil(platform::ToCp1252(endStr.left(endStrLen)), TimeOut, abortLen);
        LogInput(received);
        return platform::FromCp1252(received);
    });
}

int32_t clsCommuncation::ReadBytes(QByteArray& buffer, int32_t count, int32_t& bytesRead)
{
    bytesRead = 0;
    buffer.clear();
    return mdlError::Trapped(QStringLiteral("clsCommuncation:ReadBytes"), int32_t(0), [&] {
        ReaderScope reading(*this);
        if (count <= 0)
            return int32_t(0);
        switch (m_interface) {
        case InterfaceEmulation:
            buffer = AskEmulator(count).left(count);
            break;
        case InterfaceTCPIP: {
            const int32_t waiting = qMin(count, BytesWaiting());
            if (waiting >= 1)
                buffer = m_io->ReceiveString(waiting);
            break;
        }
        default:
            if (m_interface == InterfaceParallel)
                SetParallelBiDiMode(true);
            buffer = m_io->ReceiveString(count);
            break;
        }
        bytesRead = int32_t(buffer.size());
        LogInput(buffer);
        return bytesRead;
    });
}

uint8_t clsCommuncation::ReadByte()
{
    return mdlError::Trapped(QStringLiteral("clsCommuncation:ReadByte"), uint8_t(0), [&] {
        ReaderScope reading(*this);
        if (m_interface == InterfaceEmulation) {
            const QByteArray byte = AskEmulator(1);
            return byte.isEmpty() ? uint8_t(0) : uint8_t(byte.at(0));
        }
        if (m_interface == InterfaceParallel)
            SetParallelBiDiMode(true);
        const auto value = uint8_t(m_io->ReceiveByte() & 0xFF);
        if (m_io->LastReceiveCount() > 0)
            LogInput(QByteArray(1, char(value)));
        return value;
    });
}

QByteArray clsCommuncation::GetAllDataByt(int32_t& timeLimitMs)
{
    return mdlError::Trapped(QStringLiteral("clsIO:GetAllDataByt"), QByteArray(), [&] {
        ReaderScope reading(*this);
        if (timeLimitMs == -1)
            timeLimitMs = GetCurrentReadTimeout();
        QByteArray collected;
        if (m_joiner->UsedLength() > 0) {
            collected = m_joiner->Take();
            emit ConcatSignalData(-32, 0);
        }
        int32_t readSize = 0;
        if (m_interface == InterfaceParallel) {
            SetParallelBiDiMode(true);
            readSize = CurrentBlockSize();
        } else {
            readSize = qMin(CurrentBlockSize(), BytesWaiting());
        }
        // The limit counts from the start: everything that arrives within it is taken.
        platform::BoundedWait wait(timeLimitMs);
        wait.WakeEvery(kWaitTickMs);
        wait.EndWhen([this] { return CancelPrint(); });
        wait.Until([&] {
            readSize = qMin(readSize, kHeldReplyLimit - int32_t(collected.size()));
            if (readSize > 0) {
                QByteArray piece;
                int32_t read = 0;
                ReadBytes(piece, readSize, read);
                collected += piece;
            }
            readSize = BytesWaiting();
            return collected.size() >= kHeldReplyLimit;
        });
        return collected;
    });
}

QString clsCommuncation::GetAllData(int32_t& timeLimitMs) { return platform::FromCp1252(GetAllDataByt(timeLimitMs)); }

QByteArray clsCommuncation::GetDataBlockByt(int32_t& bytesRead, int32_t requestedLength)
{
    bytesRead = 0;
    return mdlError::Trapped(QStringLiteral("clsIO:GetDataBlockByt"), QByteArray(), [&] {
        ReaderScope reading(*this);
        int32_t wanted = CurrentBlockSize();
        if (requestedLength != -1 && requestedLength < wanted)
            wanted = requestedLength;
        if (m_interface == InterfaceParallel)
            SetParallelBiDiMode(true);
        QByteArray block;
        const int32_t first = m_io->ReceiveByte();
        if (m_io->LastReceiveCount() == 0) {
            ResetCancelPrint();
            return block;
        }
        block.append(char(first & 0xFF));
        m_io->SetReceiveTimeout(350);
        m_io->SetReceiveTimeouts(350, 60);
        while (block.size() < wanted) {
            const int32_t next = m_io->ReceiveByte();
            if (m_io->LastReceiveCount() == 0)
                break;
            block.append(char(next & 0xFF));
        }
        bytesRead = int32_t(block.size());
        LogInput(block);
        return block;
    });
}

int32_t clsCommuncation::WriteDataReplyByt(const QByteArray& bytIn, QByteArray& bytOut, int32_t lngDelayInMs,
                                           int32_t& lngBytesRcvd, int32_t lngRequestType)
{
    lngBytesRcvd = 0;
    bytOut.clear();
    if (NotOwnersCall())
        return 1;
    int32_t result = 1;
    mdlError::Trapped(QStringLiteral("clsIO:WriteDataReplyByt"), [&] {
        (void)ExplicitOpenPorts();
        if (CancelPrint())
            return;
        PortCleanup(false);
        DataHold(true);
        if (WriteDataByt(bytIn, int32_t(bytIn.size()), false, false) == 1 || CancelPrint())
            return;
        // The reply's time runs from when the printer has the request, not
        // from when it joined what the printer has still to read.
        if (WaitForDelivery() != 0)
            return;
        m_io->DelayMs(lngDelayInMs);
        ReaderScope reading(*this);
        bytOut = m_interface == InterfaceEmulation ? ReadReplyFromEmulator(lngRequestType)
                                                   : ReadReplyFromPort(lngRequestType);
        lngBytesRcvd = int32_t(bytOut.size());
        result = 0;
    });
    DataHold(false);
    LogInput(bytOut);
    ResetCancelPrint();
    return result;
}

int32_t clsCommuncation::WriteDataReply(const QString& strIn, QString& strOut, int32_t lngDelayInMs,
                                        int32_t& lngBytesRcvd, int32_t lngRequestType)
{
    QByteArray reply;
    const int32_t result =
        WriteDataReplyByt(BytArrayFromString(strIn), reply, lngDelayInMs, lngBytesRcvd, lngRequestType);
    strOut = StringFromBytArray(reply);
    return result;
}

QByteArray clsCommuncation::ReadReplyFromPort(int32_t requestType)
{
    return mdlError::Trapped(QStringLiteral("clsCommuncation:WDR_ReadOther"), QByteArray(), [&] {
        m_io->SetReceiveTimeout(2000);
        m_io->SetReceiveTimeouts(1000, 1000);
        if (m_interface == InterfaceParallel)
            SetParallelBiDiMode(true);
        QByteArray reply;
        auto receive = [&] {
            const int32_t value = m_io->ReceiveByte();
            if (m_io->LastReceiveCount() == 0)
                return false;
            reply.append(char(value & 0xFF));
            return true;
        };
        if (!receive())
            return reply;
        const int emptyAllowed = m_interface == InterfaceParallel ? 256 : 1;
        m_io->SetReceiveTimeout(350);
        m_io->SetReceiveTimeouts(350, 60);
        if (requestType == ReplyLengthPrefixed) {
            if (!receive())
                return reply;
            const int32_t total = PrefixedTotal(uint8_t(reply.at(0)), uint8_t(reply.at(1)));
            while (reply.size() < total && receive()) {
            }
        } else if (requestType == ReplyUntilQuiet) {
            for (int empty = 0; empty < emptyAllowed && reply.size() < kReplyCapacity;)
                empty = receive() ? 0 : empty + 1;
        } else {
            const int32_t wanted = qBound(1, requestType, kReplyCapacity);
            while (reply.size() < wanted && receive()) {
            }
        }
        return reply;
    });
}

QByteArray clsCommuncation::ReadReplyFromEmulator(int32_t requestType)
{
    if (requestType == ReplyLengthPrefixed) {
        QByteArray reply = AskEmulator(2).left(2);
        if (reply.size() == 2)
            reply += AskEmulator(PrefixedTotal(uint8_t(reply.at(0)), uint8_t(reply.at(1))) - 2);
        return reply.left(kReplyCapacity);
    }
    return AskEmulator(requestType).left(kReplyCapacity);
}

void clsCommuncation::Sleep(int32_t milliseconds)
{
    // The port I/O control pauses, so that it sees the printer's pauses; a
    // cancel ends the pause there as it ends every other wait of the port.
    m_io->DelayMs(qMax(0, milliseconds));
}

bool clsCommuncation::WaitWithProgress(int32_t limitMs, const std::function<bool()>& done,
                                       const std::function<QString(int32_t elapsedMs)>& caption)
{
    const QString saved = objWaitDisplay ? objWaitDisplay->BufferCaption() : QString();
    const qint64 start = platform::BoundedWait::Clock().NowMs();
    QString shown;
    bool finished = false;
    platform::BoundedWait wait(limitMs);
    wait.WakeEvery(kWaitTickMs);
    wait.EndWhen([this] { return CancelPrint(); });
    wait.Until([&] {
        if (done()) {
            finished = true;
            return true;
        }
        const QString text = caption(int32_t(platform::BoundedWait::Clock().NowMs() - start));
        if (!text.isEmpty() && text != shown && objWaitDisplay) {
            objWaitDisplay->SetBufferCaption(text);
            shown = text;
        }
        return false;
    });
    if (objWaitDisplay)
        objWaitDisplay->SetBufferCaption(saved);
    return finished;
}

void clsCommuncation::Wait(int32_t milliseconds)
{
    mdlError::Trapped(QStringLiteral("clsCommuncation:Wait"), [&] {
        WaitWithProgress(
            milliseconds, [] { return false; },
            [milliseconds](int32_t elapsedMs) {
                const int32_t seconds = elapsedMs / 1000;
                return seconds == 0
                           ? QString()
                           : QStringLiteral("Waiting: %1 seconds, %2 elapsed.").arg(milliseconds / 1000).arg(seconds);
            });
    });
}

bool clsCommuncation::WaitForTest(const QString& label, const char* captionPrefix, int32_t limitMs,
                                  bool (clsCommuncation::*test)(bool&))
{
    return mdlError::Trapped(label, false, [&] {
        bool notTestable = false;
        const bool passed = WaitWithProgress(
            limitMs, [&] { return (this->*test)(notTestable); },
            [&](int32_t elapsedMs) {
                const auto percent = int32_t(std::nearbyint(double(elapsedMs) * 100.0 / qMax(1, limitMs)));
                return percent == 0 ? QString()
                                    : QStringLiteral("%1%2 seconds, %3% complete.")
                                          .arg(QString::fromLatin1(captionPrefix))
                                          .arg(limitMs / 1000)
                                          .arg(percent);
            });
        // A port that cannot tell passes the test, which says nothing.
        return passed && !notTestable;
    });
}

bool clsCommuncation::WaitForData(int32_t milliseconds)
{
    return WaitForTest(QStringLiteral("clsCommuncation:WaitForData"), "Waiting for Data: ", milliseconds,
                       &clsCommuncation::DataAvailableToRead);
}

bool clsCommuncation::WaitForReady(int32_t milliseconds)
{
    return WaitForTest(QStringLiteral("clsCommuncation:WaitForReady"), "Wait for Ready: ", milliseconds,
                       &clsCommuncation::ReadyToWrite);
}

bool clsCommuncation::bolCheckReadReady(bool bolScript)
{
    return mdlError::Trapped(QStringLiteral("clsCommuncation:bolCheckReadReady"), false, [&] {
        if (m_interface == InterfaceDriver) {
            if (!bolScript)
                ShowMessage(QStringLiteral("You cannot use functions that require reading from the printer while "
                                           "using Driver mode.\r\nSelect a serial, parallel, USB or TCP/IP connection "
                                           "to communicate bi-directionally."),
                            platform::MsgButtons::OK, platform::MsgIcon::Information);
            return false;
        }
        if (CommSettings->LeavePortsOpen())
            return true;
        const QString question =
            bolScript ? QStringLiteral("This script requires bi-directional communication, which requires the 'Leave "
                                       "Ports Open' setting in the Options Menu be enabled, but it currently is not. "
                                       "Would you like to enable this option now?")
                      : QStringLiteral("The use of this function requires that the 'Leave Ports Open' setting in the "
                                       "Options Menu be enabled, but it currently is not. Would you like to enable "
                                       "this option now?");
        if (ShowMessage(question, platform::MsgButtons::YesNo, platform::MsgIcon::None) != platform::vbYes)
            return false;
        CommSettings->LeavePortsOpen = true;
        QueryOpenPorts(false);
        return true;
    });
}
