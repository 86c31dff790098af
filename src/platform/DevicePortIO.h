#pragma once
// The port I/O control: serial ports (QSerialPort), parallel ports (/dev/lp*,
// /dev/parport*), USB printers (/dev/usb/lp*) and TCP/IP connections (QTcpSocket) behind one set of
// operations, with a status event and a data event. One port at a time.
//
// Every wait is bounded by its time limit and keeps the event loop running.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class BoundedWait;

// What the connection object asks of a port: the operations and the two events.
class PortIOInterface : public QObject {
    Q_OBJECT
public:
    // Kinds reported with StatusChanged.
    enum StatusKind : int32_t { StatusParallel = 1, StatusSerial = 2, StatusUSB = 4, StatusTCP = 5 };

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

    using QObject::QObject;

    // Parallel: portName is "LPTn:" or a device path, settings empty. 1 = open.
    virtual int32_t OpenPort(const QString& portName, const QString& settings) = 0;
    // Serial: portName is "COMn:" or a device path, settings "baud=9600 parity=N data=8 stop=1".
    // TCP/IP: portName is "address:port", settings empty. Non-zero = open.
    virtual int32_t OpenPortWithSettings(const QString& portName, const QString& settings) = 0;
    // A USB printer's node; writes wait up to writeTimeoutMs (0: no limit).
    // 0 = open, otherwise the errno value of the failure; a control without
    // USB printers has none to open.
    virtual int32_t OpenUsbPrinter(const QString& devicePath, int32_t writeTimeoutMs)
    {
        Q_UNUSED(devicePath)
        Q_UNUSED(writeTimeoutMs)
        return ENODEV;
    }
    // The errno value of the failure that stopped the open USB printer's node; 0 while none did.
    virtual int32_t LastUsbWriteError() const { return 0; }
    // Lets go of the port (both forms end with no port held). A TCP/IP
    // connection first waits for its peer to take what was written and to
    // close in order; after a cancel request it ends as AbortPort does where
    // bytes are still unsent, and otherwise lets what is on its way arrive.
    virtual void ReleasePort() = 0;
    virtual void ClosePort() = 0;
    // Lets go of the port at once: a TCP/IP connection discards what the
    // system has not sent yet, and its peer gets nothing more.
    virtual void AbortPort() { ClosePort(); }

    // Bytes written (0 when none could be); never more than given.
    virtual int32_t SendBytes(const QByteArray& data) = 0;
    // As SendBytes, but a TCP/IP connection answers once the system has taken
    // the bytes, without waiting for the peer to acknowledge them: UnsentCount
    // and WaitUntilSent follow them up.
    virtual int32_t QueueBytes(const QByteArray& data) { return SendBytes(data); }
    // Bytes written to the TCP/IP connection that its peer has not
    // acknowledged; after a loss, those it had not acknowledged when it went.
    virtual qint64 UnsentCount() { return 0; }
    // Bytes the peers of this control's TCP/IP connections have acknowledged,
    // over all of them.
    virtual qint64 AcknowledgedCount() { return 0; }
    // Waits while the peer of the TCP/IP connection acknowledges what was
    // written, for as long as it takes more within the write time limit and
    // nobody cancels: true once it has every byte.
    [[nodiscard]] virtual bool WaitUntilSent() { return true; }
    // 1 = every byte sent.
    virtual int32_t SendString(const QByteArray& text) = 0;
    // 0 = not taken.
    virtual int32_t SendByte(uint8_t value) = 0;

    // The next byte in the low 8 bits; LastReceiveCount() is 0 when none came in time.
    virtual int32_t ReceiveByte() = 0;
    // Up to count bytes, waiting no longer than the receive time limit.
    virtual QByteArray ReceiveString(int32_t count) = 0;
    // What arrived up to and including endText, at most limit bytes, waiting no longer than timeLimitMs.
    virtual QByteArray ReceiveUntil(const QByteArray& endText, int32_t timeLimitMs, int32_t limit) = 0;
    // Bytes the last receive delivered; 0 = none in time.
    virtual int32_t LastReceiveCount() const = 0;
    // Bytes waiting to be received.
    virtual int32_t InputCount() = 0;

    virtual void SetReceiveTimeout(int32_t milliseconds) = 0;
    // First byte limit and limit between bytes; returns 1.
    virtual int32_t SetReceiveTimeouts(int32_t firstByteMs, int32_t betweenBytesMs) = 0;
    virtual void SetHandshaking(int32_t mode) = 0;
    virtual void SetRetries(int32_t count) = 0;
    // Time limit of a TCP/IP connect (default 5000 ms).
    virtual void SetConnectTimeout(int32_t milliseconds) = 0;
    virtual void SetSerialTimeouts(const SerialTimeouts& timeouts) = 0;
    virtual void SetQueueSizes(int32_t inputBytes, int32_t outputBytes) = 0;
    // Time limit of a parallel write.
    virtual void SetParallelWriteTimeout(int32_t milliseconds) = 0;
    // Returns after that time or once the write cancel asks to stop, keeping
    // the event loop running.
    virtual void DelayMs(int32_t milliseconds) = 0;

    // The system handle (file descriptor) of the open serial or parallel port; -1 otherwise.
    virtual int32_t PortHandle() const = 0;
    // A device-control request to the open port (the parallel port's requests
    // of ParallelModes.h); its output, empty when it failed or the port has no
    // such request.
    virtual QByteArray DeviceIoRequest(int32_t code, int32_t value, const QByteArray& input)
    {
        Q_UNUSED(code)
        Q_UNUSED(value)
        Q_UNUSED(input)
        return {};
    }

    virtual int32_t SerialLineState() = 0;
    virtual int32_t ParallelLineState() = 0;
    virtual int32_t TCPState() = 0;
    // Brings TCPState up to date (after each TCP/IP block).
    virtual void RefreshConnectionState() = 0;
    // After a lost TCP/IP connection: whether bytes it had taken may not have
    // reached the peer. TCP cannot tell how much a reset peer received.
    virtual bool TCPLostBytesInFlight() = 0;
    // Bytes that the last close could not deliver within the write time limit
    // or discarded; -1 when the connection had been lost, or reset in place
    // of its close, with an unknown amount on its way.
    virtual int32_t LastCloseUnsent() const = 0;
    // Why the last open of a serial, parallel or TCP/IP port failed, in the
    // system's words; empty when it did not fail or the control cannot tell.
    virtual QString LastOpenError() const { return QString(); }
    // Every wait of the port (connect, write, read, pause) gives up as soon as
    // this answers true (a cancel request).
    virtual void SetWriteCancel(std::function<bool()> cancelled) = 0;

signals:
    // kind: StatusKind; status: the bits of that kind's line-state operation.
    void StatusChanged(int32_t kind, int32_t status);
    // Data has been received and waits to be read.
    void DataArrived();
};

// The port I/O control on this machine's serial, parallel and TCP/IP ports.
class DevicePortIO final : public PortIOInterface {
    Q_OBJECT
public:
    explicit DevicePortIO(QObject* parent = nullptr);
    ~DevicePortIO() override;

    int32_t OpenPort(const QString& portName, const QString& settings) override;
    int32_t OpenPortWithSettings(const QString& portName, const QString& settings) override;
    int32_t OpenUsbPrinter(const QString& devicePath, int32_t writeTimeoutMs) override;
    int32_t LastUsbWriteError() const override;
    void ReleasePort() override;
    void ClosePort() override;
    void AbortPort() override;
    bool IsOpen() const;

    int32_t SendBytes(const QByteArray& data) override;
    int32_t QueueBytes(const QByteArray& data) override;
    qint64 UnsentCount() override;
    qint64 AcknowledgedCount() override;
    bool WaitUntilSent() override;
    int32_t SendString(const QByteArray& text) override;
    int32_t SendByte(uint8_t value) override;

    int32_t ReceiveByte() override;
    QByteArray ReceiveString(int32_t count) override;
    QByteArray ReceiveUntil(const QByteArray& endText, int32_t timeLimitMs, int32_t limit) override;
    int32_t LastReceiveCount() const override;
    int32_t InputCount() override;

    void SetReceiveTimeout(int32_t milliseconds) override;
    int32_t SetReceiveTimeouts(int32_t firstByteMs, int32_t betweenBytesMs) override;
    void SetHandshaking(int32_t mode) override;
    void SetRetries(int32_t count) override;
    void SetConnectTimeout(int32_t milliseconds) override;
    void SetSerialTimeouts(const SerialTimeouts& timeouts) override;
    void SetQueueSizes(int32_t inputBytes, int32_t outputBytes) override;
    void SetParallelWriteTimeout(int32_t milliseconds) override;
    void DelayMs(int32_t milliseconds) override;

    int32_t PortHandle() const override;
    QByteArray DeviceIoRequest(int32_t code, int32_t value, const QByteArray& input) override;
    int32_t SerialLineState() override;
    int32_t ParallelLineState() override;
    int32_t TCPState() override;
    void RefreshConnectionState() override;
    bool TCPLostBytesInFlight() override;
    int32_t LastCloseUnsent() const override;
    QString LastOpenError() const override { return m_lastOpenError; }
    void SetWriteCancel(std::function<bool()> cancelled) override;

    // Serial output lines and break.
    bool SetDataTerminalReady(bool on);
    bool SetRequestToSend(bool on);
    bool SendBreak(int32_t milliseconds);

private:
    class Port;
    class SerialPort;
    class ParallelPort;
    class TcpPort;
    class UsbPort;

    int32_t OpenSerial(const QString& portName, const QString& settings);
    int32_t OpenTcp(const QString& host, quint16 portNumber);
    // Writes the bytes; the answer counts those the system took, or with
    // acknowledged those the device (the peer of a TCP/IP connection) took.
    int32_t Write(const QByteArray& data, bool acknowledged);
    // Waits until the peer has acknowledged every byte, the write time limit
    // passes without it taking more, the connection goes or the write is cancelled.
    bool WaitAcknowledged(TcpPort& tcp);
    bool WriteCancelled() const { return m_writeCancel && m_writeCancel(); }
    // Waits for the peer to take what is queued and to close in order;
    // answers the bytes it did not take, -1 when the connection was lost
    // with some or the peer reset it.
    int32_t FlushBeforeClose(TcpPort& tcp);
    // Waits, for as long as the peer needs no longer than the write time
    // limit, for its answer to the end of our output: false on a reset.
    bool PeerClosedInOrder(TcpPort& tcp);
    // Ends the connection, in order or, with discard, at once: then what it
    // had not sent yet is gone.
    void DropTcp(TcpPort& tcp, bool discard);
    // After a cancel with nothing left unsent: waits, no longer than the
    // write time limit, for the peer to acknowledge what is on its way;
    // answers the bytes it did not.
    int32_t SettleSent(TcpPort& tcp);
    static int32_t UnsentOf(TcpPort& tcp);
    // A TCP/IP write that waits while the peer takes bytes, and gives up
    // once it has taken none for the write time limit.
    void WriteWhileProgressing(Port& port, const std::function<bool()>& step, const std::function<qint64()>& progress);
    TcpPort* Tcp() const;
    // The port when it is of that kind.
    Port* PortOfKind(StatusKind kind) const;
    SerialPort* Serial() const;
    // Whether the port is still the one held (a handler may have closed it meanwhile).
    bool IsCurrent(const QPointer<Port>& port) const;
    // Waits up to the limit until enough() holds, the port closes or goes.
    // enough() runs only while the port is held; the result is its last answer.
    bool WaitForInput(const QPointer<Port>& port, int32_t limitMs, const std::function<bool()>& enough);
    // Wakes the wait on the port's events, and ends it when the connection cancels.
    void WakeOnPort(BoundedWait& wait, const Port& port) const;
    // Looks at step() again for that long; true once it holds.
    static bool SpinBriefly(const std::function<bool()>& step, qint64 spinNs);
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
    int32_t m_lastCloseUnsent = 0;
    QString m_lastOpenError;
    // What the peers of closed connections had acknowledged.
    qint64 m_acknowledgedBefore = 0;
    std::function<bool()> m_writeCancel;
};

} // namespace platform
