#pragma once
// What the port status panel shows of the connection: the port as formed,
// the states of its lines, the bytes written and the rate they go out at.

#include "clsTransferSpeed.h"

#include <QString>

#include <cstdint>

class clsCommuncation;

class PortStatusText {
public:
    // Reads the connection again; the count is what the printer has taken
    // (acknowledged, on TCP/IP), and the rate follows it since the last reading.
    void Refresh(clsCommuncation& connection);

    QString Port() const { return m_port; }
    QString Lines() const { return m_lines; }
    QString Written() const { return m_written; }
    QString Rate() const { return m_rate; }

    // The line states of an interface in words; empty where it has none.
    static QString LineStates(int32_t interface, int32_t serial, int32_t parallel, int32_t tcp);

    // The formed port name as the status bar and the panel show it: the
    // handshake the settings store as "Hardware (Windows)" is the serial
    // driver's RTS/CTS flow control, and is called so here.
    static QString ShownPortName(const QString& formedPortName);

    // The one line a job that ended well leaves: what was sent and where.
    static QString JobSent(qint64 bytes, const QString& formedPortName);

    // What a serial poll that posted the bytes tells the user; empty when
    // something came (it shows in the return-data panel).
    static QString PollOutcome(int32_t posted, bool pollEnabled);

private:
    clsTransferSpeed m_speed;
    qint64 m_lastWritten = 0;
    QString m_port;
    QString m_lines;
    QString m_written;
    QString m_rate;
};
