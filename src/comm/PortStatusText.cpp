#include "PortStatusText.h"

#include "clsCommuncation.h"
#include "core/RaisedError.h"

#include <QLocale>
#include <QStringList>

using platform::PortIOInterface;

void PortStatusText::Refresh(clsCommuncation& connection)
{
    const int32_t interface = connection.CurrentInterface();
    m_port = ShownPortName(connection.GetFormedPortName());
    m_lines = LineStates(interface, interface == clsCommuncation::InterfaceSerial ? connection.SerialStatus() : 0,
                         interface == clsCommuncation::InterfaceParallel ? connection.ParallelStatus() : 0,
                         interface == clsCommuncation::InterfaceTCPIP ? connection.TCPStatus() : 0);
    // The panel refreshes during a long write too, while the printer takes
    // the block the connection is still handing over.
    const qint64 written = connection.AcknowledgedBytes();
    m_written = QLocale().toString(written) + QStringLiteral(" bytes written");
    // The count starts again with every run: so does the rate.
    if (written < m_lastWritten)
        m_speed.Clear();
    else if (written > m_lastWritten)
        m_speed.DataIn(double(written - m_lastWritten));
    m_lastWritten = written;
    try {
        m_speed.CalculateCurrentRate();
    } catch (const RaisedError&) {
        // No samples, or none apart in time: the last rate stands.
    }
    m_rate = QString::number(m_speed.LastCalculatedRate(), 'f', 1) + QStringLiteral(" kb/s.");
}

QString PortStatusText::JobSent(qint64 bytes, const QString& formedPortName)
{
    return QStringLiteral("%1 bytes sent to %2.").arg(QLocale().toString(bytes), ShownPortName(formedPortName));
}

QString PortStatusText::LineStates(int32_t interface, int32_t serial, int32_t parallel, int32_t tcp)
{
    const auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    switch (interface) {
    case clsCommuncation::InterfaceSerial:
        return QStringLiteral("CTS ") + onOff((serial & PortIOInterface::SerialClearToSend) != 0);
    case clsCommuncation::InterfaceParallel: {
        QStringList states;
        for (const auto& [bit, text] : {std::pair{PortIOInterface::ParallelNoPaper, "Paper out"},
                                        std::pair{PortIOInterface::ParallelOffline, "Offline"},
                                        std::pair{PortIOInterface::ParallelPowerOff, "Power off"},
                                        std::pair{PortIOInterface::ParallelNoPrinter, "No printer"},
                                        std::pair{PortIOInterface::ParallelBusy, "Busy"}})
            if ((parallel & bit) != 0)
                states << QString::fromLatin1(text);
        return states.isEmpty() ? QStringLiteral("Ready") : states.join(QStringLiteral(", "));
    }
    case clsCommuncation::InterfaceTCPIP:
        if ((tcp & PortIOInterface::TCPLost) != 0)
            return QStringLiteral("Connection lost");
        return (tcp & PortIOInterface::TCPReady) != 0 ? QStringLiteral("Ready") : QStringLiteral("Not connected");
    default:
        return {};
    }
}

QString PortStatusText::ShownPortName(const QString& formedPortName)
{
    static const QString stored = QStringLiteral(",Hardware (Windows)");
    if (!formedPortName.startsWith(QLatin1String("COM")) || !formedPortName.endsWith(stored))
        return formedPortName;
    return formedPortName.chopped(stored.size()) + QStringLiteral(",Hardware (RTS/CTS)");
}

QString PortStatusText::PollOutcome(int32_t posted, bool pollEnabled)
{
    if (posted > 0)
        return {};
    if (!pollEnabled)
        return QStringLiteral("Nothing was read: reading pending data is switched off (Options, Poll Enabled).");
    return QStringLiteral("Nothing came back from the printer.");
}
