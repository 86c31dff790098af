#pragma once
// A kiosk printer on the far end of a pseudo-terminal, in a thread of its own:
// it answers the detection enquiry only while the line runs at its speed with
// eight data bits and no parity.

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

namespace qvtest {

class FakeKioskPrinter {
public:
    FakeKioskPrinter(speed_t speed, QByteArray answer) : m_speed(speed), m_answer(std::move(answer))
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
        m_thread = std::thread([this] { Serve(); });
    }
    ~FakeKioskPrinter()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            ::close(m_master);
    }
    FakeKioskPrinter(const FakeKioskPrinter&) = delete;
    FakeKioskPrinter& operator=(const FakeKioskPrinter&) = delete;

    QString SlavePath() const { return m_slavePath; }
    int Enquiries() const { return m_enquiries; }
    // Every byte the printer was sent, enquiries included.
    QByteArray Received() const
    {
        std::lock_guard lock(m_receivedLock);
        return m_received;
    }

private:
    void Serve()
    {
        static const QByteArray probe("\x1b\x05\x63\x7e\x48\x49\x18", 7);
        QByteArray received;
        while (!m_stop) {
            pollfd entry{m_master, POLLIN, 0};
            if (::poll(&entry, 1, 20) <= 0 || (entry.revents & POLLIN) == 0)
                continue;
            char buffer[256];
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got <= 0)
                continue;
            received.append(buffer, got);
            {
                std::lock_guard lock(m_receivedLock);
                m_received.append(buffer, got);
            }
            if (!received.contains(probe))
                continue;
            received.clear();
            ++m_enquiries;
            termios line{};
            if (::tcgetattr(m_master, &line) == 0 && ::cfgetospeed(&line) == m_speed && (line.c_cflag & CSIZE) == CS8 &&
                (line.c_cflag & PARENB) == 0)
                (void)!::write(m_master, m_answer.constData(), size_t(m_answer.size()));
        }
    }

    speed_t m_speed;
    QByteArray m_answer;
    int m_master = -1;
    QString m_slavePath;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_enquiries{0};
    mutable std::mutex m_receivedLock;
    QByteArray m_received;
    std::thread m_thread;
};

} // namespace qvtest
