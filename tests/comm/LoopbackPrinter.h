#pragma once
// A network printer on loopback, in a thread of its own so that it reads while
// the connection waits: it counts what each connection brought, reads into one
// reused buffer, and can read slowly, stall, reset or close in order after a
// given number of bytes; a stalled printer can be told to read again.

#include "support/LoopbackListener.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <cstdint>
#include <mutex>

class LoopbackPrinter {
public:
    enum class Ending { None, Stall, Reset, Close };
    // How our side ended a connection, as the printer's reads saw it.
    enum class SenderEnd { Open, Closed, Reset };
    struct Behaviour {
        Ending ending = Ending::None;
        // The connection ends this way once the printer has read this many bytes in all.
        int64_t endAfter = 0;
        // Reads at most this many bytes per millisecond; 0 = as fast as they come.
        int bytesPerMs = 0;
        // How long it waits between the last byte it reads and the ending.
        int endDelayMs = 0;
    };

    // The receive buffer asked for: small, so that the system acknowledges
    // little more than the printer has read. The system doubles it, and never
    // holds more unacknowledged than that.
    static constexpr int kReceiveBuffer = 4096;

    explicit LoopbackPrinter(Behaviour behaviour) : m_behaviour(behaviour) {}

    uint16_t Port() const { return m_listener.Port(); }
    // What each connection brought, in the order they came.
    QList<QByteArray> Connections() const
    {
        std::lock_guard lock(m_mutex);
        return m_connections;
    }
    // Bytes read over all connections.
    qsizetype Received() const
    {
        qsizetype total = 0;
        for (const QByteArray& bytes : Connections())
            total += bytes.size();
        return total;
    }
    bool Ended() const { return m_ended; }
    // A stalled printer reads again, to the end of the connection.
    void Resume() { m_resumed = true; }
    // Connections that have ended on either side.
    int Finished() const { return m_finished; }
    // For each connection, in the order they came.
    QList<SenderEnd> SenderEnds() const
    {
        std::lock_guard lock(m_mutex);
        return m_senderEnds;
    }

private:
    void Serve(int fd, const std::atomic<bool>& stop)
    {
        {
            std::lock_guard lock(m_mutex);
            m_connections.append(QByteArray());
            m_senderEnds.append(SenderEnd::Open);
        }
        // The listener closes the connection as soon as this returns.
        struct Ended {
            std::atomic<int>& finished;
            ~Ended() { ++finished; }
        } ended{m_finished};
        bool stalled = false;
        while (!stop) {
            stalled = stalled && !m_resumed;
            if (stalled || !LoopbackListener::Ready(fd)) {
                ::usleep(1000);
                continue;
            }
            int64_t want = m_behaviour.bytesPerMs > 0 ? m_behaviour.bytesPerMs : m_buffer.size();
            const bool ending = m_behaviour.ending != Ending::None && !m_ended;
            if (ending)
                want = std::min<int64_t>(want, m_behaviour.endAfter - m_total);
            const ssize_t got = want > 0 ? ::read(fd, m_buffer.data(), size_t(want)) : 0;
            if (want > 0 && got <= 0) {
                std::lock_guard lock(m_mutex);
                m_senderEnds.last() = got == 0 ? SenderEnd::Closed : SenderEnd::Reset;
                return;
            }
            m_total += got;
            {
                std::lock_guard lock(m_mutex);
                m_connections.last().append(m_buffer.constData(), got);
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
                return;
            }
            if (m_behaviour.bytesPerMs > 0)
                ::usleep(1000);
        }
    }

    const Behaviour m_behaviour;
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_resumed{false};
    std::atomic<int> m_finished{0};
    int64_t m_total = 0;
    QByteArray m_buffer{256 * 1024, Qt::Uninitialized};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_connections;
    QList<SenderEnd> m_senderEnds;
    LoopbackListener m_listener{[this](int fd, const std::atomic<bool>& stop) { Serve(fd, stop); }, kReceiveBuffer};
};
