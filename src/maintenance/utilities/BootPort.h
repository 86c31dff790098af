#pragma once
// The serial connection of a boot loader run: which transmit ports can carry
// one, and the line settings the run uses in place of the user's.

#include "platform/DevicePortIO.h"

#include <QString>

#include <cstdint>

class clsCommuncation;

namespace BootPort {

// A "COMn:" name, or the path of a serial device node as the connection opens it.
bool IsSerialPort(const QString& portText);

extern const QString kSerialPortNeeded;

// The port's time limits while a controller's loader talks: a read waits 10 s
// plus 5 ms a byte for its bytes and 1 s between them; a write 50 ms plus 50 ms a byte.
inline constexpr platform::PortIOInterface::SerialTimeouts kLoaderTimeouts{1000, 5, 10000, 50, 50};

} // namespace BootPort

// Keeps the user's serial settings while a boot loader drives the line its own
// way: polling off and the port left open from the start, a stage's line on
// request. The run's values reach the connection but never the settings file,
// so that a run that dies leaves the user's settings behind; whichever way the
// run ends, the user's values come back and the port is closed and opened again
// as they ask.
class BootLineSettings {
public:
    explicit BootLineSettings(clsCommuncation& connection);
    ~BootLineSettings();
    BootLineSettings(const BootLineSettings&) = delete;
    BootLineSettings& operator=(const BootLineSettings&) = delete;

    // A stage's line: this speed, no parity, 8 data bits, no handshaking.
    void SetLine(int32_t baudRate);
    // Closes the port, switches the handshake lines off and opens it again with the stage's line.
    void Reopen();

private:
    clsCommuncation& m_connection;
    bool m_saving;
    bool m_pollEnabled;
    int32_t m_baudRate;
    QString m_parity;
    int32_t m_dataBits;
    QString m_handshaking;
    bool m_leavePortsOpen;
};
