#pragma once
// A serial port of the port I/O control, through QSerialPort.

#include "PortIOPort.h"

#include <QSerialPort>

#include <optional>

namespace platform {

// The serial settings text "baud=9600 parity=N data=8 stop=1", read.
struct SerialSettings {
    int32_t baudRate = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// Keys and values in any case, in any order, separated by blanks; a missing
// key keeps its default. Empty when a key or value is not understood.
std::optional<SerialSettings> ParseSerialSettings(const QString& text);

class DevicePortIO::SerialPort final : public DevicePortIO::Port {
public:
    explicit SerialPort(DevicePortIO& owner);

    // False when the device cannot be opened or refuses the settings.
    bool Open(const QString& devicePath, const SerialSettings& settings, int32_t handshaking);
    // Why the open failed.
    QString OpenError() const { return m_serial.errorString(); }
    void SetHandshaking(int32_t mode);
    void SetTimeouts(const SerialTimeouts& timeouts) { m_timeouts = timeouts; }
    bool SetDataTerminalReady(bool on);
    bool SetRequestToSend(bool on);
    bool SetBreak(bool on);

    bool IsOpen() const override;
    void Close() override;
    qint64 Write(QByteArrayView data) override;
    int32_t WriteLimitMs(qint64 bytes) const override;
    qint64 Available() const override;
    QByteArray Peek(qint64 maxBytes) override;
    QByteArray Read(qint64 maxBytes) override;
    int32_t LineState() override;
    int32_t Handle() const override;
    void AddWakeUps(BoundedWait& wait) const override;

private:
    void OnError(QSerialPort::SerialPortError error);
    bool Succeeded(bool result);

    SerialSettings m_settings;
    SerialTimeouts m_timeouts;
    bool m_lost = false;
    // Last, so that it goes first: closing on destruction raises its signals.
    QSerialPort m_serial;
};

} // namespace platform
