#pragma once
// A clock for bounded waits that moves on by itself: a wait lets the pending
// events run and then finds its time passed, so that a time limit of seconds
// costs the test no time. Installed for its lifetime.

#include "platform/BoundedWait.h"

#include <QCoreApplication>

#include <functional>
#include <map>

class JumpingClock final : public platform::WaitClock {
public:
    JumpingClock() { platform::BoundedWait::UseClock(this); }
    ~JumpingClock() override { platform::BoundedWait::UseClock(nullptr); }
    JumpingClock(const JumpingClock&) = delete;
    JumpingClock& operator=(const JumpingClock&) = delete;

    // Runs the action once the clock has reached that time from now.
    void After(qint64 milliseconds, std::function<void()> action)
    {
        m_actions.emplace(m_now + milliseconds, std::move(action));
    }

    qint64 NowMs() const override { return m_now; }
    void Pass(QEventLoop&, QTimer&, qint64 milliseconds) override
    {
        QCoreApplication::processEvents();
        m_now += milliseconds < 0 ? 1 : milliseconds;
        while (!m_actions.empty() && m_actions.begin()->first <= m_now) {
            const auto action = std::move(m_actions.begin()->second);
            m_actions.erase(m_actions.begin());
            action();
        }
    }

private:
    qint64 m_now = 0;
    std::multimap<qint64, std::function<void()>> m_actions;
};
