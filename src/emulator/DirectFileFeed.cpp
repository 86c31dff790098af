#include "DirectFileFeed.h"

#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <sys/stat.h>

DirectFileFeed::DirectFileFeed(std::unique_ptr<QFile> file, Sink sink, QObject* parent)
    : QObject(parent),
      m_file(std::move(file)),
      m_sink(std::move(sink)),
      m_total(m_file->size()),
      m_atStart(StateNow())
{
}

DirectFileFeed::FileState DirectFileFeed::StateNow() const
{
    struct stat status {};
    if (::fstat(m_file->handle(), &status) != 0)
        return {};
    return {qint64(status.st_size), status.st_mtim};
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
        Finish(Outcome::Shortened);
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
    m_outcome = outcome;
    m_atEnd = StateNow();
    emit Finished(outcome);
}

QString DirectFileFeed::EndText(const QString& name) const
{
    if (!m_finished)
        return QString();
    const QLocale locale;
    const QString took = QStringLiteral("%1 of %2 bytes").arg(locale.toString(m_sent), locale.toString(m_total));
    QString text;
    switch (m_outcome) {
    case Outcome::Complete:
        text = QStringLiteral("The send of %1 ended: the emulator took the whole file, %2.").arg(name, took);
        break;
    case Outcome::Stopped:
        text = QStringLiteral("The send of %1 was stopped: the emulator took %2.").arg(name, took);
        break;
    case Outcome::ReadFailed:
        text = QStringLiteral("The send of %1 failed: the emulator took %2, not the whole file.").arg(name, took);
        break;
    case Outcome::Shortened:
        text = QStringLiteral("The send of %1 ended early: the emulator took %2, not the whole file.").arg(name, took);
        break;
    }
    const QString change = ChangeText();
    return change.isEmpty() ? text : text + QLatin1Char(' ') + change;
}

QString DirectFileFeed::ChangeText() const
{
    const QLocale locale;
    const qint64 before = m_atStart.Size;
    const qint64 after = m_atEnd.Size;
    if (before < 0 || after < 0)
        return QString();
    if (after < before)
        return QStringLiteral("The file shrank from %1 to %2 bytes during the send.")
            .arg(locale.toString(before), locale.toString(after));
    if (after > before)
        return QStringLiteral("The file grew from %1 to %2 bytes during the send; the bytes added were not sent.")
            .arg(locale.toString(before), locale.toString(after));
    if (m_atEnd.Modified.tv_sec != m_atStart.Modified.tv_sec || m_atEnd.Modified.tv_nsec != m_atStart.Modified.tv_nsec)
        return QStringLiteral("The file was changed during the send: what the emulator took may mix old and new "
                              "bytes.");
    return QString();
}
