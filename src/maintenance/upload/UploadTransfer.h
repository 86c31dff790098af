#pragma once
// Sends the upload window's data to the printer block by block through the
// connection: the progress after each block, a cancel between blocks, and the
// end of the run as an outcome that never passes a failed block for success.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;
class clsCommuncation;

class UploadTransfer {
public:
    enum class Outcome { Complete, Cancelled, WriteFailed, ReadFailed };
    // Result codes of a direct upload, left in the stored file.
    enum DirectResult : int32_t { DirectSent = 0, DirectCancelled = 2, DirectWriteFailed = 4 };
    // What follows a completely sent file: nothing, the after-load check, or
    // the monitoring of a firmware load by a family-10 printer.
    enum class FollowUp { None, AfterLoadCheck, LoadMonitoring };
    // The progress bar's last position.
    static constexpr int32_t kProgressSteps = 22;

    struct Observer {
        // After each block: the bytes sent so far.
        std::function<void(qint64 sent)> progress;
        // Before and after each block: lets the program (or the running script) work.
        std::function<void()> idle;
    };

    explicit UploadTransfer(clsCommuncation& io);

    // The user's stop, from any window: a block the write was waiting on when
    // it came ends the transfer as cancelled, not as a failed write.
    void Cancel();

    // A block size below 1 counts as 1. A cancel is taken between blocks and
    // cleared; the connection's cancel flag is clear whatever the outcome.
    // The transfer is one for the connection (Busy to Idle): a stop tells
    // what the printer acknowledged of it, as a run's Cancel does.
    Outcome SendData(const QByteArray& data, int32_t blockSize, const Observer& observer);
    // Sends total bytes from the file's position; the file ending early is a failed read.
    Outcome SendFile(QIODevice& file, qint64 total, int32_t blockSize, const Observer& observer);

    static int32_t ResultCode(Outcome outcome);
    // The progress bar's position for the bytes sent: 0 .. kProgressSteps.
    static int32_t ProgressPosition(qint64 sent, qint64 total);
    // "1,234 bytes"; no digits for 0.
    static QString ByteCountText(qint64 count);
    static FollowUp FollowUpAfter(bool interactive, bool kindBoxVisible, const QString& kind, int32_t family);

private:
    // read fills the buffer's first count bytes; false when it cannot.
    Outcome Send(qint64 total, int32_t blockSize, const std::function<bool(QByteArray& buffer, qint64 count)>& read,
                 const Observer& observer);

    clsCommuncation& m_io;
    bool m_cancelAsked = false;
};
