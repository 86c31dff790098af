#pragma once
// The tests' printers with scripted replies: one on a loopback socket and one
// on the far end of a pseudo-terminal, each in a thread of its own, answering
// the enquiries a test scripted and keeping every byte they were sent.

#include "support/LoopbackListener.h"
#include "support/PortTestSupport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace qvtest {

// What a scripted printer was sent and what it answers. An enquiry is answered
// once the bytes read since the last answer end with it, with its next reply
// (the last one again once they are used up; an empty reply is silence).
// Enquiries are tried in the order they were first scripted.
class ScriptedReplies {
public:
    // Scripts the replies of an enquiry, in place of those it had.
    void Answer(const QByteArray& enquiry, QList<QByteArray> replies)
    {
        std::lock_guard lock(m_mutex);
        for (Entry& entry : m_entries)
            if (entry.enquiry == enquiry) {
                entry.replies = std::move(replies);
                return;
            }
        m_entries.append({enquiry, std::move(replies), 0});
    }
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
    // How many times the enquiry was asked.
    int Asked(const QByteArray& enquiry) const
    {
        std::lock_guard lock(m_mutex);
        for (const Entry& entry : m_entries)
            if (entry.enquiry == enquiry)
                return entry.asked;
        return 0;
    }

protected:
    // Serves the descriptor until stop, writing the reply each read calls for;
    // a socket's service also ends when the far end closes.
    void Serve(int fd, const std::atomic<bool>& stop, bool endsWhenClosed)
    {
        char buffer[4096];
        while (!stop) {
            if (!LoopbackListener::Ready(fd))
                continue;
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) {
                if (endsWhenClosed)
                    return;
                // A terminal whose port is closed reports that at once, again and again.
                ::usleep(1000);
                continue;
            }
            const QByteArray reply = Take(buffer, got);
            if (!reply.isEmpty())
                (void)!::write(fd, reply.constData(), size_t(reply.size()));
        }
    }

private:
    struct Entry {
        QByteArray enquiry;
        QList<QByteArray> replies;
        int asked;
    };

    QByteArray Take(const char* bytes, qsizetype size)
    {
        std::lock_guard lock(m_mutex);
        m_pending.append(bytes, size);
        m_received.append(bytes, size);
        for (Entry& entry : m_entries) {
            if (!m_pending.endsWith(entry.enquiry))
                continue;
            m_pending.clear();
            const qsizetype asked = entry.asked++;
            return entry.replies.value(std::min(asked, entry.replies.size() - 1));
        }
        return {};
    }

    mutable std::mutex m_mutex;
    QList<Entry> m_entries;
    QByteArray m_pending;
    QByteArray m_received;
};

// A network printer on loopback; connections are served one after another.
class ScriptedLoopbackPrinter : public ScriptedReplies {
public:
    // 0 when the listener could not be set up.
    uint16_t PortNumber() const { return m_listener.Port(); }

private:
    LoopbackListener m_listener{[this](int fd, const std::atomic<bool>& stop) { Serve(fd, stop, true); }};
};

// A serial printer: the port opens SlavePath(); bytes pass unchanged both ways.
class ScriptedPtyPrinter : public ScriptedReplies {
public:
    ScriptedPtyPrinter()
    {
        m_master = porttest::OpenFreePseudoTerminal();
        termios line{};
        if (m_master < 0 || ::tcgetattr(m_master, &line) != 0)
            return;
        ::cfmakeraw(&line);
        if (::tcsetattr(m_master, TCSANOW, &line) != 0)
            return;
        m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
        m_thread = std::thread([this] { Serve(m_master, m_stop, false); });
    }
    ~ScriptedPtyPrinter()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            ::close(m_master);
    }
    ScriptedPtyPrinter(const ScriptedPtyPrinter&) = delete;
    ScriptedPtyPrinter& operator=(const ScriptedPtyPrinter&) = delete;

    // Empty when this system has no pseudo-terminals.
    QString SlavePath() const { return m_slavePath; }
    // The printer's end, where the line settings the port made can be read.
    int Master() const { return m_master; }
    // Speaks unasked.
    void Say(const QByteArray& bytes) const { (void)!::write(m_master, bytes.constData(), size_t(bytes.size())); }

private:
    int m_master = -1;
    QString m_slavePath;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace qvtest
