#pragma once
// A wait that keeps the event loop running and never outlasts its time limit.

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace platform {

// Where bounded waits take their time from. The program runs on the system's
// monotonic clock; a test puts in one that moves on by itself.
class WaitClock {
public:
    virtual ~WaitClock() = default;
    virtual qint64 NowMs() const = 0;
    // Lets the loop run until it is woken or, unless milliseconds is -1, that long has passed.
    virtual void Pass(QEventLoop& loop, QTimer& limit, qint64 milliseconds) = 0;
};

class BoundedWait final {
public:
    // A wait that only its step ends (a cancel request, a user's answer).
    static constexpr int32_t NoLimit = -1;

    // timeLimitMs: NoLimit or 0 and upward.
    explicit BoundedWait(int32_t timeLimitMs);

    BoundedWait(const BoundedWait&) = delete;
    BoundedWait& operator=(const BoundedWait&) = delete;

    // The clock every wait reads; null puts the system's clock back.
    static void UseClock(WaitClock* clock);
    static WaitClock& Clock();

    // The condition is looked at again whenever the sender raises this signal.
    template <typename Sender, typename Signal> void WakeOn(const Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, &m_loop, &QEventLoop::quit);
    }
    // ...and at this interval, for devices that cannot report progress.
    void WakeEvery(int32_t intervalMs);
    // Ends the wait as its time limit would, once cancelled() is true: a Cancel
    // or a signal sets the flag it reads from the event loop that this wait runs,
    // so it is looked at within CancelCheckMs whatever the wait is for.
    void EndWhen(std::function<bool()> cancelled);

    // Runs the event loop until step() returns true (true), or the time limit
    // passes or the wait is cancelled (false). step() runs at once and after
    // every wake-up.
    bool Until(const std::function<bool()>& step);

    static constexpr int32_t CancelCheckMs = 10;

private:
    const int32_t m_limitMs;
    const qint64 m_start;
    int32_t m_intervalMs = -1;
    std::function<bool()> m_cancelled;
    QEventLoop m_loop;
    QTimer m_limit;
};

} // namespace platform
