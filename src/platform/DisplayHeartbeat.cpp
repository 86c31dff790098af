#include "DisplayHeartbeat.h"

#include "DisplayRoundTrip.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cerrno>
#include <unistd.h>

namespace platform {

DisplayHeartbeat::DisplayHeartbeat(int descriptor, QObject* parent) : QObject(parent), m_descriptor(descriptor)
{
    m_timer.setInterval(kHeartbeatIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &DisplayHeartbeat::Beat);
    m_timer.start();
    Beat();
}

void DisplayHeartbeat::Beat()
{
    // The round trip is what proves the display: a server that stalls holds
    // it, and no line goes out.
    const RoundTrip made = QuietRoundTrip();
    if (made == RoundTrip::Broken)
        return;
    if (made == RoundTrip::Unavailable)
        QGuiApplication::sync();
    static const QByteArray line = QByteArray(kHeartbeatLine) + '\n';
    ssize_t written;
    do
        written = ::write(m_descriptor, line.constData(), size_t(line.size()));
    while (written < 0 && errno == EINTR);
    if (written != line.size()) {
        m_timer.stop();
        // Queued: the first beat fails before anyone could connect to the signal.
        QMetaObject::invokeMethod(this, &DisplayHeartbeat::RunGone, Qt::QueuedConnection);
    }
}

} // namespace platform
