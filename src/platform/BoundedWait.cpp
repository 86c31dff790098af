#include "BoundedWait.h"

namespace platform {

BoundedWait::BoundedWait(int32_t timeLimitMs)
    : m_deadline(timeLimitMs == NoLimit ? QDeadlineTimer(QDeadlineTimer::Forever)
                                        : QDeadlineTimer(qMax(0, timeLimitMs), Qt::PreciseTimer))
{
    m_limit.setSingleShot(true);
    m_limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_limit, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    QObject::connect(&m_tick, &QTimer::timeout, &m_loop, &QEventLoop::quit);
}

void BoundedWait::WakeEvery(int32_t intervalMs)
{
    m_tick.start(qMax(1, intervalMs));
}

bool BoundedWait::Until(const std::function<bool()>& step)
{
    while (!step()) {
        if (!m_deadline.isForever()) {
            const qint64 left = m_deadline.remainingTime();
            if (left == 0)
                return false;
            m_limit.start(int(left));
        }
        m_loop.exec();
    }
    return true;
}

} // namespace platform
