#include "DirectFileFeed.h"

#include <QTimer>

#include <algorithm>

DirectFileFeed::DirectFileFeed(std::unique_ptr<QFile> file, Sink sink, QObject* parent)
    : QObject(parent),
      m_file(std::move(file)),
      m_sink(std::move(sink)),
      m_total(m_file->size())
{
}

void DirectFileFeed::Start() { QTimer::singleShot(0, this, &DirectFileFeed::FeedBlock); }

void DirectFileFeed::FeedBlock()
{
    if (m_finished)
        return;
    if (m_stopped) {
        Finish(Outcome::Stopped);
        return;
    }
    // What the file held at the start is fed: a file that grows meanwhile does not keep the feed going.
    const qint64 wanted = std::min(BlockBytes, m_total - m_sent);
    if (wanted <= 0) {
        Finish(Outcome::Complete);
        return;
    }
    const QByteArray block = m_file->read(wanted);
    if (m_file->error() != QFileDevice::NoError) {
        Finish(Outcome::ReadFailed);
        return;
    }
    if (block.isEmpty()) {
        Finish(Outcome::Complete);
        return;
    }
    m_sink(block);
    m_sent += block.size();
    emit Progress(m_sent, m_total);
    QTimer::singleShot(0, this, &DirectFileFeed::FeedBlock);
}

void DirectFileFeed::Finish(Outcome outcome)
{
    m_finished = true;
    emit Finished(outcome);
}
