#include "BoundedWait.h"

#include <QElapsedTimer>

namespace platform {
namespace {

class SystemClock final : public WaitClock {
public:
    SystemClock() { m_elapsed.start(); }
    qint64 NowMs() const override { return m_elapsed.elapsed(); }
    void Pass(QEventLoop& loop, QTimer& limit, qint64 milliseconds) override
    {
        if (milliseconds >= 0)
            limit.start(int(milliseconds));
        loop.exec();
        limit.stop();
    }

private:
    QElapsedTimer m_elapsed;
};

SystemClock& System()
{
    static SystemClock clock;
    return clock;
}

WaitClock* g_clock = nullptr;

} // namespace

BoundedWait::BoundedWait(int32_t timeLimitMs)
    : m_limitMs(timeLimitMs == NoLimit ? NoLimit : qMax(0, timeLimitMs)),
      m_start(Clock().NowMs())
{
    m_limit.setSingleShot(true);
    m_limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_limit, &QTimer::timeout, &m_loop, &QEventLoop::quit);
}

void BoundedWait::UseClock(WaitClock* clock) { g_clock = clock; }

WaitClock& BoundedWait::Clock() { return g_clock ? *g_clock : System(); }

void BoundedWait::WakeEvery(int32_t intervalMs) { m_intervalMs = qMax(1, intervalMs); }

void BoundedWait::EndWhen(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }

bool BoundedWait::Until(const std::function<bool()>& step)
{
    while (!step()) {
        if (m_cancelled && m_cancelled())
            return false;
        qint64 pass = m_intervalMs;
        if (m_cancelled)
            pass = pass < 0 ? CancelCheckMs : qMin<qint64>(pass, CancelCheckMs);
        if (m_limitMs != NoLimit) {
            const qint64 left = m_limitMs - (Clock().NowMs() - m_start);
            if (left <= 0)
                return false;
            pass = pass < 0 ? left : qMin(pass, left);
        }
        Clock().Pass(m_loop, m_limit, pass);
    }
    return true;
}

} // namespace platform
