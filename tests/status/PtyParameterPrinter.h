#pragma once
// A kiosk printer on the far end of a pseudo-terminal, in a thread of its own:
// it answers each request of its table as soon as the bytes it read end with
// it, and keeps everything it read.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <initializer_list>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace qvtest {

// The bytes of the values, each 0 to 255.
inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes.append(char(value));
    return bytes;
}

class PtyParameterPrinter {
public:
    explicit PtyParameterPrinter(QMap<QByteArray, QByteArray> answers) : m_answers(std::move(answers))
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
        m_thread = std::thread([this] { Serve(); });
    }
    ~PtyParameterPrinter()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            ::close(m_master);
    }
    PtyParameterPrinter(const PtyParameterPrinter&) = delete;
    PtyParameterPrinter& operator=(const PtyParameterPrinter&) = delete;

    QString SlavePath() const { return m_slavePath; }
    int Master() const { return m_master; }
    QByteArray Received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    // Forgets what was read so far.
    void ClearReceived()
    {
        std::lock_guard lock(m_mutex);
        m_received.clear();
    }
    void Answer(const QByteArray& request, const QByteArray& reply)
    {
        std::lock_guard lock(m_mutex);
        m_answers[request] = reply;
    }

private:
    void Serve()
    {
        QByteArray pending;
        while (!m_stop) {
            pollfd entry{m_master, POLLIN, 0};
            if (::poll(&entry, 1, 5) <= 0 || (entry.revents & POLLIN) == 0)
                continue;
            char buffer[512];
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got <= 0)
                continue;
            pending.append(buffer, got);
            QByteArray reply;
            {
                std::lock_guard lock(m_mutex);
                m_received.append(buffer, got);
                for (auto answer = m_answers.cbegin(); answer != m_answers.cend(); ++answer)
                    if (pending.endsWith(answer.key())) {
                        pending.clear();
                        reply = answer.value();
                        break;
                    }
            }
            if (!reply.isEmpty())
                (void)!::write(m_master, reply.constData(), size_t(reply.size()));
        }
    }

    QMap<QByteArray, QByteArray> m_answers;
    int m_master = -1;
    QString m_slavePath;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QByteArray m_received;
    std::thread m_thread;
};

} // namespace qvtest
