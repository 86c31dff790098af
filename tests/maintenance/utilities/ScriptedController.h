#pragma once
// A controller board on the far end of a pseudo-terminal, in a thread of its
// own, that plays a scripted exchange: it takes what the host sends, echoes it,
// answers, or waits until the host has switched the line's speed.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qvtest {

class ScriptedController {
public:
    ScriptedController()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
    }
    ~ScriptedController()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            ::close(m_master);
    }
    ScriptedController(const ScriptedController&) = delete;
    ScriptedController& operator=(const ScriptedController&) = delete;

    QString SlavePath() const { return m_slavePath; }

    // Takes count bytes from the host.
    ScriptedController& Take(qsizetype count) { return Add({Step::Take, {}, count, 0}); }
    // Sends back each of the next count bytes as it arrives.
    ScriptedController& Echo(qsizetype count) { return Add({Step::Echo, {}, count, 0}); }
    ScriptedController& Answer(const QByteArray& bytes) { return Add({Step::Answer, bytes, 0, 0}); }
    // Waits until the host has set the line to this speed.
    ScriptedController& AwaitSpeed(speed_t speed) { return Add({Step::AwaitSpeed, {}, 0, speed}); }
    void Start()
    {
        m_thread = std::thread([this] { Play(); });
    }

    // Says something now, outside the script.
    void Say(const QByteArray& bytes) const { (void)!::write(m_master, bytes.constData(), size_t(bytes.size())); }

    // Every byte the host sent.
    QByteArray Received() const
    {
        std::lock_guard lock(m_lock);
        return m_received;
    }
    // The speed the host's side of the line is set to.
    speed_t Speed() const
    {
        termios line{};
        ::tcgetattr(m_master, &line);
        return ::cfgetospeed(&line);
    }

private:
    struct Step {
        enum Kind { Take, Echo, Answer, AwaitSpeed } kind;
        QByteArray bytes;
        qsizetype count;
        speed_t speed;
    };
    ScriptedController& Add(Step step)
    {
        m_steps.push_back(std::move(step));
        return *this;
    }

    void Play()
    {
        for (const Step& step : m_steps) {
            switch (step.kind) {
            case Step::Take:
            case Step::Echo:
                for (qsizetype left = step.count; left > 0 && !m_stop;) {
                    const QByteArray got = ReadSome(left);
                    left -= got.size();
                    if (step.kind == Step::Echo && !got.isEmpty())
                        (void)!::write(m_master, got.constData(), size_t(got.size()));
                }
                break;
            case Step::Answer:
                (void)!::write(m_master, step.bytes.constData(), size_t(step.bytes.size()));
                break;
            case Step::AwaitSpeed:
                while (!m_stop && Speed() != step.speed)
                    ::usleep(2000);
                break;
            }
            if (m_stop)
                return;
        }
    }

    QByteArray ReadSome(qsizetype most)
    {
        pollfd entry{m_master, POLLIN, 0};
        if (::poll(&entry, 1, 20) <= 0 || (entry.revents & POLLIN) == 0)
            return {};
        char buffer[1024];
        const ssize_t got = ::read(m_master, buffer, size_t(qMin<qsizetype>(most, sizeof buffer)));
        if (got <= 0)
            return {};
        std::lock_guard lock(m_lock);
        m_received.append(buffer, got);
        return QByteArray(buffer, got);
    }

    int m_master = -1;
    QString m_slavePath;
    std::vector<Step> m_steps;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    QByteArray m_received;
};

} // namespace qvtest
