#pragma once
// The modem lines, the break state and the flow of an open serial port, driven
// by the functions a script names.

#include <cstdint>

namespace platform {

enum class SerialLineFunction : int32_t {
    SetXoff = 1, // act as if XOFF was received: output stops
    SetXon = 2,  // act as if XON was received: output goes on
    SetRts = 3,
    ClearRts = 4,
    SetDtr = 5,
    ClearDtr = 6,
    SetBreak = 8,
    ClearBreak = 9,
};

// Carries the function out on the port's descriptor: 0, or the errno value of
// the failure (a device without modem lines refuses them).
int SerialLineEscape(int fd, SerialLineFunction function);

} // namespace platform

namespace platform {

// Whether the device reports its modem lines (a pseudo-terminal has none).
bool ReportsModemLines(int fd);
// Sets the line speed, the data bits (7 or 8) and the parity ('N', 'O' or 'E')
// with one stop bit and no flow control, discarding input not yet read.
bool SetLineSettings(int fd, int32_t baud, int dataBits, char parity);

// How a speed change on an open port ended.
enum class SpeedChange { Changed, NotRead, NotSet };
// Sets the line speed alone, keeping the framing and the input already received.
SpeedChange ChangeLineSpeed(int fd, int32_t baud);

// The modem lines and the speed of an open serial port as the boot loaders
// drive them; tests put in a recorder, since a pseudo-terminal has no modem
// lines to show.
class SerialLine {
public:
    virtual ~SerialLine() = default;
    // 0, or the errno value of the failure.
    virtual int Escape(int fd, SerialLineFunction function) { return SerialLineEscape(fd, function); }
    virtual SpeedChange ChangeSpeed(int fd, int32_t baud) { return ChangeLineSpeed(fd, baud); }
};

} // namespace platform
