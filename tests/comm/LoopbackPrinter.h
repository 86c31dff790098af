#pragma once
// A network printer on loopback, in a thread of its own so that it reads while
// the connection waits: it counts what each connection brought, reads into one
// reused buffer, and can read slowly, stall, reset or close in order after a
// given number of bytes; a stalled printer can be told to read again.

#include <QByteArray>
#include <QList>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class LoopbackPrinter {
public:
    enum class Ending { None, Stall, Reset, Close };
    struct Behaviour {
        Ending ending = Ending::None;
        // The connection ends this way once the printer has read this many bytes in all.
        int64_t endAfter = 0;
        // Reads at most this many bytes per millisecond; 0 = as fast as they come.
        int bytesPerMs = 0;
        // How long it waits between the last byte it reads and the ending.
        int endDelayMs = 0;
    };

    explicit LoopbackPrinter(Behaviour behaviour) : m_behaviour(behaviour)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A small window, so that the system acknowledges little more than the printer has read.
        const int receiveBuffer = 4096;
        ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackPrinter()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    LoopbackPrinter(const LoopbackPrinter&) = delete;
    LoopbackPrinter& operator=(const LoopbackPrinter&) = delete;

    uint16_t Port() const { return m_port; }
    // What each connection brought, in the order they came.
    QList<QByteArray> Connections() const
    {
        std::lock_guard lock(m_mutex);
        return m_connections;
    }
    bool Ended() const { return m_ended; }
    // A stalled printer reads again, to the end of the connection.
    void Resume() { m_resumed = true; }
    // Connections that have ended on either side.
    int Finished() const { return m_finished; }

private:
    void Serve()
    {
        QByteArray buffer(256 * 1024, Qt::Uninitialized);
        while (!m_stop) {
            if (!Ready(m_listener))
                continue;
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            {
                std::lock_guard lock(m_mutex);
                m_connections.append(QByteArray());
            }
            bool stalled = false;
            while (!m_stop) {
                stalled = stalled && !m_resumed;
                if (stalled || !Ready(fd)) {
                    ::usleep(1000);
                    continue;
                }
                int64_t want = m_behaviour.bytesPerMs > 0 ? m_behaviour.bytesPerMs : buffer.size();
                const bool ending = m_behaviour.ending != Ending::None && !m_ended;
                if (ending)
                    want = std::min<int64_t>(want, m_behaviour.endAfter - m_total);
                const ssize_t got = want > 0 ? ::read(fd, buffer.data(), size_t(want)) : 0;
                if (want > 0 && got <= 0)
                    break;
                m_total += got;
                {
                    std::lock_guard lock(m_mutex);
                    m_connections.last().append(buffer.constData(), got);
                }
                if (ending && m_total >= m_behaviour.endAfter) {
                    ::usleep(useconds_t(m_behaviour.endDelayMs) * 1000);
                    m_ended = true;
                    if (m_behaviour.ending == Ending::Stall) {
                        stalled = true;
                        continue;
                    }
                    if (m_behaviour.ending == Ending::Reset) {
                        const linger abortive{1, 0};
                        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
                    }
                    break;
                }
                if (m_behaviour.bytesPerMs > 0)
                    ::usleep(1000);
            }
            ::close(fd);
            ++m_finished;
        }
    }
    static bool Ready(int fd)
    {
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, 5) > 0;
    }

    const Behaviour m_behaviour;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_resumed{false};
    std::atomic<int> m_finished{0};
    int64_t m_total = 0;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_connections;
    std::thread m_thread;
};
