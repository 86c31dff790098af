#pragma once
// A printer on the far end of a pseudo-terminal, in a thread of its own: it
// keeps every byte it is sent and answers each request of its table as soon as
// what it has read ends with it; the test can also make it speak unasked.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace uploadtest {

class PtyPrinter {
public:
    using Answers = QList<QPair<QByteArray, QByteArray>>;

    explicit PtyPrinter(Answers answers = {}) : m_answers(std::move(answers))
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        termios line{};
        if (::tcgetattr(m_master, &line) == 0) {
            ::cfmakeraw(&line);
            ::tcsetattr(m_master, TCSANOW, &line);
        }
        m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
        m_thread = std::thread([this] { Serve(); });
    }
    ~PtyPrinter()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            ::close(m_master);
    }
    PtyPrinter(const PtyPrinter&) = delete;
    PtyPrinter& operator=(const PtyPrinter&) = delete;

    QString SlavePath() const { return m_slavePath; }
    QByteArray Received() const
    {
        std::lock_guard lock(m_lock);
        return m_received;
    }
    void Say(const QByteArray& bytes) const { (void)!::write(m_master, bytes.constData(), size_t(bytes.size())); }

private:
    void Serve()
    {
        QByteArray pending;
        while (!m_stop) {
            pollfd entry{m_master, POLLIN, 0};
            if (::poll(&entry, 1, 10) <= 0 || (entry.revents & POLLIN) == 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got <= 0)
                continue;
            pending.append(buffer, got);
            {
                std::lock_guard lock(m_lock);
                m_received.append(buffer, got);
            }
            for (const auto& [request, answer] : m_answers)
                if (pending.endsWith(request)) {
                    pending.clear();
                    Say(answer);
                    break;
                }
        }
    }

    const Answers m_answers;
    int m_master = -1;
    QString m_slavePath;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    QByteArray m_received;
    std::thread m_thread;
};

} // namespace uploadtest
