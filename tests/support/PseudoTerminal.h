#pragma once
// A pseudo-terminal pair: a serial port opens the slave path as its device; the
// test plays the printer on the master side.

#include "PortTestSupport.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace porttest {

class PseudoTerminal {
public:
    PseudoTerminal() : m_master(OpenFreePseudoTerminal())
    {
        if (m_master < 0)
            return;
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
    }
    ~PseudoTerminal() { CloseMaster(); }

    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    QString SlavePath() const { return m_slavePath; }

    void Write(const QByteArray& bytes) const
    {
        ASSERT_EQ(::write(m_master, bytes.constData(), size_t(bytes.size())), bytes.size());
    }

    // What the port sent, once count bytes are in or the wait ran out.
    QByteArray Read(qsizetype count)
    {
        WaitUntil([&] {
            ReadAvailable();
            return m_received.size() >= count;
        });
        return std::exchange(m_received, {});
    }

    // Everything the port sent so far, without waiting.
    QByteArray ReadAvailable()
    {
        porttest::ReadWaiting(m_master, m_received);
        return m_received;
    }

    termios Attributes() const
    {
        termios attributes{};
        tcgetattr(m_master, &attributes);
        return attributes;
    }

    // No line discipline between the two ends: bytes pass as they are, at once.
    bool MakeRaw() const
    {
        termios attributes = Attributes();
        cfmakeraw(&attributes);
        return tcsetattr(m_master, TCSANOW, &attributes) == 0;
    }

    void CloseMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master;
    QString m_slavePath;
    QByteArray m_received;
};

} // namespace porttest
