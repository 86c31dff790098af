#include "UploadTransfer.h"

#include "UploadKinds.h"
#include "comm/clsCommuncation.h"

#include <QIODevice>
#include <QLocale>

#include <algorithm>

namespace {
constexpr int32_t kLoadMonitoringFamily = 10;
} // namespace

UploadTransfer::UploadTransfer(clsCommuncation& io) : m_io(io) {}

void UploadTransfer::Cancel()
{
    m_cancelAsked = true;
    m_io.RequestCancelPrint();
}

UploadTransfer::Outcome UploadTransfer::Send(qint64 total, int32_t blockSize,
                                             const std::function<bool(QByteArray&, qint64)>& read,
                                             const Observer& observer)
{
    const qint64 size = std::max(blockSize, 1);
    QByteArray buffer;
    // One transfer for the connection, as a run is: it counts what the
    // printer acknowledged from here, and its end tells a stop as a run's does.
    m_io.Busy();
    const auto idle = [&] {
        if (observer.idle)
            observer.idle();
        return m_io.CancelPrint();
    };
    const auto finished = [&](Outcome outcome) {
        // What is still on its way is waited for, or after a cancel stopped
        // and told; the cancel is cleared only then.
        if (m_io.WaitForDelivery() != 0 && outcome == Outcome::Complete)
            outcome = m_io.CancelPrint() ? Outcome::Cancelled : Outcome::WriteFailed;
        m_io.Idle();
        m_io.ResetCancelPrint();
        return outcome;
    };
    for (qint64 sent = 0; sent < total;) {
        if (idle())
            return finished(Outcome::Cancelled);
        const qint64 count = std::min(size, total - sent);
        if (!read(buffer, count))
            return finished(Outcome::ReadFailed);
        if (m_io.WriteDataByt(buffer, int32_t(count), false, false) != 0)
            return finished(m_cancelAsked ? Outcome::Cancelled : Outcome::WriteFailed);
        sent += count;
        if (observer.progress)
            observer.progress(sent);
        if (idle())
            return finished(Outcome::Cancelled);
    }
    return finished(Outcome::Complete);
}

UploadTransfer::Outcome UploadTransfer::SendData(const QByteArray& data, int32_t blockSize, const Observer& observer)
{
    qint64 position = 0;
    return Send(
        data.size(), blockSize,
        [&](QByteArray& buffer, qint64 count) {
            buffer = data.mid(position, count);
            position += count;
            return true;
        },
        observer);
}

UploadTransfer::Outcome UploadTransfer::SendFile(QIODevice& file, qint64 total, int32_t blockSize,
                                                 const Observer& observer)
{
    return Send(
        total, blockSize,
        [&](QByteArray& buffer, qint64 count) {
            buffer.resize(count);
            return file.read(buffer.data(), count) == count;
        },
        observer);
}

int32_t UploadTransfer::ResultCode(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Complete:
        return DirectSent;
    case Outcome::Cancelled:
        return DirectCancelled;
    case Outcome::WriteFailed:
    case Outcome::ReadFailed:
        break;
    }
    return DirectWriteFailed;
}

int32_t UploadTransfer::ProgressPosition(qint64 sent, qint64 total)
{
    if (total <= 0)
        return 0;
    return int32_t(std::clamp<qint64>(sent, 0, total) * kProgressSteps / total);
}

QString UploadTransfer::ByteCountText(qint64 count)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return (count == 0 ? QString() : locale.toString(count)) + QStringLiteral(" bytes");
}

UploadTransfer::FollowUp UploadTransfer::FollowUpAfter(bool interactive, bool kindBoxVisible, const QString& kind,
                                                       int32_t family)
{
    if (interactive && kindBoxVisible && kind != UploadKinds::kRawData && family != kLoadMonitoringFamily)
        return FollowUp::AfterLoadCheck;
    return family == kLoadMonitoringFamily ? FollowUp::LoadMonitoring : FollowUp::None;
}
