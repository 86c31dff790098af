#pragma once
// A wait that keeps the event loop running and never outlasts its time limit.

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace platform {

class BoundedWait final {
public:
    // A wait that only its step ends (a cancel request, a user's answer).
    static constexpr int32_t NoLimit = -1;

    // timeLimitMs: NoLimit or 0 and upward.
    explicit BoundedWait(int32_t timeLimitMs);

    BoundedWait(const BoundedWait&) = delete;
    BoundedWait& operator=(const BoundedWait&) = delete;

    // The condition is looked at again whenever the sender raises this signal.
    template <typename Sender, typename Signal>
    void WakeOn(const Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, &m_loop, &QEventLoop::quit);
    }
    // ...and at this interval, for devices that cannot report progress.
    void WakeEvery(int32_t intervalMs);

    // Runs the event loop until step() returns true (true) or the time limit
    // passes (false). step() runs at once and after every wake-up.
    bool Until(const std::function<bool()>& step);

private:
    QDeadlineTimer m_deadline;
    QEventLoop m_loop;
    QTimer m_limit;
    QTimer m_tick;
};

} // namespace platform
