#pragma once
// The port I/O control: serial ports (QSerialPort), parallel ports (/dev/lp*,
// /dev/parport*) and TCP/IP connections (QTcpSocket) behind one set of
// operations, with a status event and a data event. One port at a time.
//
// Every wait is bounded by its time limit and keeps the event loop running.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class BoundedWait;

class clsPortIO final : public QObject {
    Q_OBJECT
public:
    // Kinds reported with StatusChanged.
    enum StatusKind : int32_t { StatusParallel = 1, StatusSerial = 2, StatusTCP = 5 };

    // SerialLineState bits.
    static constexpr int32_t SerialClearToSend = 65536;
    // ParallelLineState bits.
    static constexpr int32_t ParallelNoPaper = 4;
    static constexpr int32_t ParallelOffline = 8;
    static constexpr int32_t ParallelPowerOff = 16;
    static constexpr int32_t ParallelNoPrinter = 32;
    static constexpr int32_t ParallelBusy = 64;
    // TCPState bits.
    static constexpr int32_t TCPReady = 2;
    static constexpr int32_t TCPLost = 4;

    enum Handshaking : int32_t { HandshakeNone = 0, HandshakeXonXoff = 1, HandshakeHardware = 2 };

    // The serial driver's time limits, in milliseconds, applied after an open.
    struct SerialTimeouts {
        int32_t readInterval = 0;
        int32_t readPerByte = 0;
        int32_t readConstant = 0;
        int32_t writePerByte = 0;
        int32_t writeConstant = 0;
    };

    explicit clsPortIO(QObject* parent = nullptr);
    ~clsPortIO() override;

    // Parallel: portName is "LPTn:" or a device path, settings empty. 1 = open.
    int32_t OpenPort(const QString& portName, const QString& settings);
    // Serial: portName is "COMn:" or a device path, settings "baud=9600 parity=N data=8 stop=1".
    // TCP/IP: portName is "address:port", settings empty. Non-zero = open.
    int32_t OpenPortWithSettings(const QString& portName, const QString& settings);
    // Lets go of the port (both forms end with no port held).
    void ReleasePort();
    void ClosePort();
    bool IsOpen() const;

    // Bytes written (0 when none could be); never more than given.
    int32_t SendBytes(const QByteArray& data);
    // 1 = every byte sent.
    int32_t SendString(const QByteArray& text);
    // 0 = not taken.
    int32_t SendByte(uint8_t value);

    // The next byte in the low 8 bits; LastReceiveCount() is 0 when none came in time.
    int32_t ReceiveByte();
    // Up to count bytes, waiting no longer than the receive time limit.
    QByteArray ReceiveString(int32_t count);
    // What arrived up to and including endText, at most limit bytes, waiting no longer than timeLimitMs.
    QByteArray ReceiveUntil(const QByteArray& endText, int32_t timeLimitMs, int32_t limit);
    // Bytes the last receive delivered; 0 = none in time.
    int32_t LastReceiveCount() const;
    // Bytes waiting to be received.
    int32_t InputCount();

    void SetReceiveTimeout(int32_t milliseconds);
    // First byte limit and limit between bytes; returns 1.
    int32_t SetReceiveTimeouts(int32_t firstByteMs, int32_t betweenBytesMs);
    void SetHandshaking(int32_t mode);
    void SetRetries(int32_t count);
    // Time limit of a TCP/IP connect (default 5000 ms).
    void SetConnectTimeout(int32_t milliseconds);
    void SetSerialTimeouts(const SerialTimeouts& timeouts);
    void SetQueueSizes(int32_t inputBytes, int32_t outputBytes);
    // Time limit of a parallel write.
    void SetParallelWriteTimeout(int32_t milliseconds);
    // Returns after that time, keeping the event loop running.
    void DelayMs(int32_t milliseconds);

    // The system handle (file descriptor) of the open serial or parallel port; -1 otherwise.
    int32_t PortHandle() const;

    int32_t SerialLineState();
    int32_t ParallelLineState();
    int32_t TCPState();
    // Brings TCPState up to date (after each TCP/IP block).
    void RefreshConnectionState();

    // Serial output lines and break.
    bool SetDataTerminalReady(bool on);
    bool SetRequestToSend(bool on);
    bool SendBreak(int32_t milliseconds);

signals:
    // kind: StatusKind; status: the bits of that kind's line-state operation.
    void StatusChanged(int32_t kind, int32_t status);
    // Data has been received and waits to be read.
    void DataArrived();

private:
    class Port;
    class SerialPort;
    class ParallelPort;
    class TcpPort;

    int32_t OpenSerial(const QString& portName, const QString& settings);
    int32_t OpenTcp(const QString& host, quint16 portNumber);
    // The port when it is of that kind.
    Port* PortOfKind(StatusKind kind) const;
    SerialPort* Serial() const;
    // Whether the port is still the one held (a handler may have closed it meanwhile).
    bool IsCurrent(const QPointer<Port>& port) const;
    // Waits up to the limit until enough() holds, the port closes or goes.
    // enough() runs only while the port is held; the result is its last answer.
    bool WaitForInput(const QPointer<Port>& port, int32_t limitMs, const std::function<bool()>& enough);
    void WakeOnPort(BoundedWait& wait, const Port& port) const;
    QByteArray Delivered(QByteArray bytes);

    std::unique_ptr<Port> m_port;
    // Settings kept across opens.
    int32_t m_receiveTimeout = 1000;
    int32_t m_betweenBytesTimeout = 0;
    int32_t m_handshaking = HandshakeNone;
    int32_t m_retries = 0;
    int32_t m_connectTimeout = 5000;
    int32_t m_parallelWriteTimeout = 5000;
    int32_t m_lastReceiveCount = 0;
};

} // namespace platform
