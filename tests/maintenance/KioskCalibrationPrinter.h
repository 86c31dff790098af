#pragma once
// A kiosk printer on the far end of a pseudo-terminal, in a thread of its own:
// each enquiry the test scripted is answered with its next reply (the last one
// again once they are used up); it keeps every byte it was sent.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

class KioskCalibrationPrinter {
public:
    KioskCalibrationPrinter()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios line{};
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || ::tcgetattr(m_master, &line) != 0)
            return;
        ::cfmakeraw(&line);
        if (::tcsetattr(m_master, TCSANOW, &line) != 0)
            return;
        m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
        m_thread = std::thread([this] { Serve(); });
    }
    ~KioskCalibrationPrinter()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            ::close(m_master);
    }
    KioskCalibrationPrinter(const KioskCalibrationPrinter&) = delete;
    KioskCalibrationPrinter& operator=(const KioskCalibrationPrinter&) = delete;

    // Empty when this system has no pseudo-terminals.
    QString SlavePath() const { return m_slavePath; }
    // The replies to an enquiry, one per time it is asked; an empty reply is silence.
    void Answer(const QByteArray& enquiry, QList<QByteArray> replies)
    {
        std::lock_guard lock(m_mutex);
        m_replies.insert(enquiry, std::move(replies));
    }
    QByteArray Received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    // How many times the enquiry was asked.
    int Asked(const QByteArray& enquiry) const
    {
        std::lock_guard lock(m_mutex);
        return m_asked.value(enquiry);
    }

private:
    void Serve()
    {
        QByteArray pending;
        while (!m_stop) {
            pollfd entry{m_master, POLLIN, 0};
            if (::poll(&entry, 1, 10) <= 0 || (entry.revents & POLLIN) == 0)
                continue;
            char buffer[512];
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got <= 0)
                continue;
            pending.append(buffer, got);
            std::lock_guard lock(m_mutex);
            m_received.append(buffer, got);
            for (auto answer = m_replies.begin(); answer != m_replies.end(); ++answer) {
                if (!pending.endsWith(answer.key()))
                    continue;
                pending.clear();
                const int asked = m_asked[answer.key()]++;
                const QByteArray reply = answer->value(qMin<qsizetype>(asked, answer->size() - 1));
                if (!reply.isEmpty())
                    (void)!::write(m_master, reply.constData(), size_t(reply.size()));
                break;
            }
        }
    }

    int m_master = -1;
    QString m_slavePath;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QMap<QByteArray, QList<QByteArray>> m_replies;
    QMap<QByteArray, int> m_asked;
    QByteArray m_received;
    std::thread m_thread;
};
