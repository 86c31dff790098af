// Data that arrives unasked: joined while pieces keep coming, then posted to
// the owner; emulator replies; draining the port.

#include "clsCommuncation.h"

#include "HeldReply.h"
#include "IncomingJoiner.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "core/mdlError.h"
#include "platform/DevicePortIO.h"

namespace {
const QString kReceived = QStringLiteral("Received");
} // namespace

void clsCommuncation::ProcessPendingData() { ReadPendingData(); }

int32_t clsCommuncation::ReadPendingData()
{
    return mdlError::Trapped(QStringLiteral("clsCommunication:ProcessPendingData"), int32_t(0), [&] {
        // A reader that waits inside the port must get its reply, not this poll.
        if (!bolPortIsOpen || m_dataHold || m_readersActive > 0 || !CommSettings->PollEnabled())
            return int32_t(0);
        if (m_interface == InterfaceParallel)
            SetParallelBiDiMode(true);
        QByteArray data;
        int32_t read = 0;
        ReadBytes(data, BytesWaiting(), read);
        if (read == 0)
            return int32_t(0);
        if (CommSettings->ConcatenationTimer() == 0) {
            emit DataPost(data, read, kReceived);
            return read;
        }
        emit ConcatSignalData(m_joiner->AddPolled(data, read), read);
        return read;
    });
}

void clsCommuncation::PostJoined(const QByteArray& data)
{
    mdlError::Trapped(QStringLiteral("clsCommuncation:ObjConcatenationTimer_Timer"), [&] {
        emit DataPost(data, int32_t(data.size()), kReceived);
        emit ConcatSignalData(-1, 0);
    });
}

// The user asks to see what came so far: it is posted now, not after the quiet time.
int32_t clsCommuncation::ForceConcat()
{
    // Counted as posted, so that both ways out (at once, or through the joiner) add up.
    int32_t posted = 0;
    const QMetaObject::Connection counting =
        connect(this, &clsCommuncation::DataPost, this,
                [&posted](const QByteArray&, int32_t length, const QString&) { posted += length; });
    ProcessPendingData();
    // A reader that waits for its reply takes the joined pieces itself.
    if (!m_dataHold && m_readersActive == 0)
        m_joiner->Flush();
    disconnect(counting);
    return posted;
}

QByteArray clsCommuncation::AskEmulator(int32_t count)
{
    QByteArray data;
    emit RequestEmulationDataIn(data, count);
    return data;
}

void clsCommuncation::EmulationDataAvailable(int32_t count)
{
    mdlError::Trapped(QStringLiteral("clsCommuncation:EmulationDataAvailable"), [&] {
        if (!CommSettings->PollEnabled() || m_dataHold)
            return;
        QByteArray data = AskEmulator(count);
        if (data.isEmpty())
            return;
        int32_t size = int32_t(data.size());
        if (CommSettings->ConcatenationTimer() == 0) {
            emit DataPost(data, size, kReceived);
            return;
        }
        emit ConcatSignalData(m_joiner->AddWhole(data, size), size);
    });
}

void clsCommuncation::PortCleanup(bool quiet, bool reportEmpty)
{
    mdlError::Trapped(QStringLiteral("clsCommuncation:PortCleanup"), [&] {
        // A printer that never pauses would keep the drain going for ever.
        QByteArray collected;
        while (collected.size() < kHeldReplyLimit) {
            int32_t limit = -1;
            const QByteArray round = GetAllDataByt(limit);
            if (round.isEmpty())
                break;
            collected += round;
        }
        if (quiet)
            return;
        if (!collected.isEmpty()) {
            emit DataPost(collected, int32_t(collected.size()), QStringLiteral("(Port Cleanup)"));
            return;
        }
        clsMainWindowServices* mainWindow = Globals() ? Globals()->objMainWindow : nullptr;
        if (!reportEmpty || !mainWindow)
            return;
        constexpr int32_t kRed = 255;
        if (!CommSettings->LeavePortsOpen())
            mainWindow->AddText(QStringLiteral("Warning: Ports not left open, polling won't work as expected.\r\n"),
                                QString(), 9, true, false, false, kRed, 0, false);
        mainWindow->AddText(QStringLiteral("No Data from from ") + CommSettings->TransmitPort() +
                                QStringLiteral("\r\n"),
                            QString(), 9, true, false, false, kRed, 0, false);
    });
}

int32_t clsCommuncation::BytesRead() const { return m_io->LastReceiveCount(); }

void clsCommuncation::setPollEnabled(bool enabled)
{
    CommSettings->PollEnabled = enabled;
    if (!enabled)
        PortCleanup(false);
}
