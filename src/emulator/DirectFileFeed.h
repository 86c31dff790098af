#pragma once
// A file handed to the emulator as it comes, block by block, each block on its
// own turn of the event loop: the window stays live during a long file, and a
// stop takes effect before the next block.

#include <QFile>
#include <QObject>

#include <ctime>
#include <functional>
#include <memory>

class DirectFileFeed final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 BlockBytes = 64 * 1024;
    // Shortened: the file ended before the bytes it held at the start were fed.
    enum class Outcome { Complete, Stopped, ReadFailed, Shortened };
    using Sink = std::function<void(const QByteArray& block)>;

    // file is open for reading.
    DirectFileFeed(std::unique_ptr<QFile> file, Sink sink, QObject* parent = nullptr);

    // The first block follows at the next turn of the event loop.
    void Start();
    // No block follows the one being fed, if any.
    void Stop() { m_stopped = true; }

    qint64 Sent() const { return m_sent; }
    qint64 Total() const { return m_total; }
    // The system's reason of a failed read.
    QString ReadFailure() const { return m_file->errorString(); }
    // What the end of the feed tells the user: how many bytes the emulator took
    // of how many, whether that was the whole file, and whether the file
    // changed while it was fed. Empty before the end.
    QString EndText(const QString& name) const;

signals:
    // After each block.
    void Progress(qint64 sent, qint64 total);
    // Once, after the last block fed.
    void Finished(DirectFileFeed::Outcome outcome);

private:
    // The file's size and modification time, from its open descriptor.
    struct FileState {
        qint64 Size = -1;
        timespec Modified{};
    };
    FileState StateNow() const;
    void FeedBlock();
    void Finish(Outcome outcome);
    // The sentence about a file that changed during the feed; empty when it did not.
    QString ChangeText() const;

    std::unique_ptr<QFile> m_file;
    Sink m_sink;
    qint64 m_sent = 0;
    qint64 m_total = 0;
    FileState m_atStart;
    FileState m_atEnd;
    bool m_stopped = false;
    bool m_finished = false;
    Outcome m_outcome = Outcome::Complete;
};
