#include "DevicePortIO.h"

#include "BoundedWait.h"
#include "ParallelPortIO.h"
#include "PortDevices.h"
#include "SerialPortIO.h"
#include "SystemErrors.h"
#include "TcpPortIO.h"
#include "UsbPrinterPortIO.h"

#include <QElapsedTimer>

#include <limits>
#include <thread>

namespace platform {
namespace {

// Drivers do not say when they take bytes again after refusing some, so a
// write asks again at this interval.
constexpr int32_t kWriteRetryMs = 10;
// The system does not say when the peer acknowledges bytes either.
constexpr int32_t kAcknowledgeCheckMs = 1;
// How long a write looks again at once before it waits in the event loop.
constexpr qint64 kSpinNs = 200'000;
// The longest a write sleeps at a time while the system has no room for more.
constexpr int32_t kWritableSliceMs = 20;
// How long a wait for the peer's acknowledgements looks again at once before
// it waits in the event loop.
constexpr qint64 kDrainSpinNs = 2'000'000;

} // namespace

DevicePortIO::DevicePortIO(QObject* parent) : PortIOInterface(parent) {}

DevicePortIO::~DevicePortIO() = default;

int32_t DevicePortIO::OpenPort(const QString& portName, const QString&)
{
    ClosePort();
    m_lastOpenError = SystemErrorText(ERROR_FILE_NOT_FOUND);
    const QString devicePath = ParallelDevicePath(portName);
    if (devicePath.isEmpty())
        return 0;
    auto port = std::make_unique<ParallelPort>(*this);
    port->SetWriteTimeout(m_parallelWriteTimeout);
    port->SetRetries(m_retries);
    if (!port->Open(devicePath)) {
        m_lastOpenError = SystemErrorText(WinErrorFromErrno(errno));
        return 0;
    }
    m_lastOpenError.clear();
    m_port = std::move(port);
    return 1;
}

int32_t DevicePortIO::OpenUsbPrinter(const QString& devicePath, int32_t writeTimeoutMs)
{
    ClosePort();
    auto port = std::make_unique<UsbPort>(*this);
    port->SetWriteTimeout(writeTimeoutMs);
    if (const int error = port->Open(devicePath))
        return error;
    m_port = std::move(port);
    return 0;
}

int32_t DevicePortIO::OpenPortWithSettings(const QString& portName, const QString& settings)
{
    ClosePort();
    // A serial port name never reads as address and port ("COM3:" has no port number).
    if (const auto address = ParseTcpAddress(portName))
        return OpenTcp(address->host, address->port);
    return OpenSerial(portName, settings);
}

int32_t DevicePortIO::OpenSerial(const QString& portName, const QString& settings)
{
    const QString devicePath = SerialDevicePath(portName);
    // A name with a colon that is no serial port's name was meant as a network address.
    if (devicePath.isEmpty() && portName.contains(u':') &&
        !portName.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        m_lastOpenError = QStringLiteral("\"%1\" is no network address with a port number (address:port, such as "
                                         "192.168.0.10:9100)")
                              .arg(portName);
        return 0;
    }
    const auto serialSettings = ParseSerialSettings(settings);
    if (devicePath.isEmpty() || !serialSettings) {
        m_lastOpenError = SystemErrorText(devicePath.isEmpty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto port = std::make_unique<SerialPort>(*this);
    port->SetRetries(m_retries);
    if (!port->Open(devicePath, *serialSettings, m_handshaking)) {
        m_lastOpenError = port->OpenError();
        return 0;
    }
    m_lastOpenError.clear();
    m_port = std::move(port);
    return 1;
}

int32_t DevicePortIO::OpenTcp(const QString& host, quint16 portNumber)
{
    auto port = std::make_unique<TcpPort>(*this, m_connectTimeout);
    port->ConnectTo(host, portNumber);
    BoundedWait wait(m_connectTimeout);
    WakeOnPort(wait, *port);
    wait.Until([&] { return !port->Connecting(); });
    if (!port->IsOpen()) {
        // A connect the Cancel ended had not timed out: the reason told is the user's.
        m_lastOpenError =
            port->Connecting() && WriteCancelled() ? SystemErrorText(ERROR_OPERATION_ABORTED) : port->ConnectError();
        return 0;
    }
    m_lastOpenError.clear();
    m_port = std::move(port);
    return 1;
}

void DevicePortIO::ReleasePort() { ClosePort(); }

void DevicePortIO::ClosePort()
{
    TcpPort* tcp = Tcp();
    if (!tcp) {
        AbortPort();
        return;
    }
    // A reset only where it keeps bytes from the printer: after a cancel
    // what has left already is let arrive.
    if (WriteCancelled() && tcp->NotSentCount() > 0) {
        AbortPort();
        return;
    }
    m_lastCloseUnsent = WriteCancelled() ? SettleSent(*tcp) : FlushBeforeClose(*tcp);
    if ((tcp = Tcp()))
        DropTcp(*tcp, m_lastCloseUnsent != 0);
    m_port.reset();
}

void DevicePortIO::AbortPort()
{
    m_lastCloseUnsent = 0;
    if (TcpPort* tcp = Tcp()) {
        DropTcp(*tcp, true);
        m_lastCloseUnsent = UnsentOf(*tcp);
    }
    m_port.reset();
}

int32_t DevicePortIO::UnsentOf(TcpPort& tcp)
{
    return int32_t(qMin<qint64>(tcp.UnsentCount(), std::numeric_limits<int32_t>::max()));
}

void DevicePortIO::DropTcp(TcpPort& tcp, bool discard)
{
    if (discard)
        tcp.Abort();
    else
        tcp.Close();
    m_acknowledgedBefore += tcp.AcknowledgedCount();
}

int32_t DevicePortIO::SettleSent(TcpPort& tcp)
{
    const QPointer<Port> port = &tcp;
    // Everything has left within the window the peer offered: its system
    // acknowledges it on arrival, however slowly the printer reads.
    const auto settled = [&] { return !IsCurrent(port) || tcp.UnsentCount() == 0; };
    if (!SpinBriefly(settled, kDrainSpinNs)) {
        BoundedWait wait(tcp.WriteLimitMs(0));
        wait.WakeEvery(kAcknowledgeCheckMs);
        wait.Until(settled);
    }
    return IsCurrent(port) ? UnsentOf(tcp) : 0;
}

int32_t DevicePortIO::FlushBeforeClose(TcpPort& tcp)
{
    const QPointer<Port> port = &tcp;
    if (!WaitAcknowledged(tcp)) {
        if (!IsCurrent(port))
            return 0;
        return tcp.LostBytesInFlight() ? -1 : UnsentOf(tcp);
    }
    return PeerClosedInOrder(tcp) || !IsCurrent(port) ? 0 : -1;
}

bool DevicePortIO::PeerClosedInOrder(TcpPort& tcp)
{
    const QPointer<Port> port = &tcp;
    // A peer that took every byte and never sent any had nothing to lose by a reset.
    const bool carried = tcp.AcknowledgedCount() > 0;
    tcp.ShutDownOutput();
    auto ending = TcpPort::PeerEnd::Pending;
    const auto ended = [&] {
        if (!IsCurrent(port) || WriteCancelled())
            return true;
        ending = tcp.PeerEnding();
        return ending != TcpPort::PeerEnd::Pending;
    };
    // A peer close by answers within a millisecond or two.
    if (!SpinBriefly(ended, kDrainSpinNs)) {
        BoundedWait wait(tcp.WriteLimitMs(0));
        WakeOnPort(wait, tcp);
        wait.WakeEvery(kAcknowledgeCheckMs);
        wait.Until(ended);
    }
    // A peer that keeps its side open past the limit has taken every byte all the same.
    return !carried || ending != TcpPort::PeerEnd::Reset;
}

bool DevicePortIO::WaitAcknowledged(TcpPort& tcp)
{
    const QPointer<Port> port = &tcp;
    // A peer close by takes even a full send buffer within a millisecond or two.
    if (SpinBriefly([&] { return tcp.UnsentCount() == 0 || !tcp.IsOpen() || WriteCancelled(); }, kDrainSpinNs))
        return tcp.UnsentCount() == 0;
    for (qint64 unsent = tcp.UnsentCount(); unsent > 0; unsent = tcp.UnsentCount()) {
        BoundedWait wait(tcp.WriteLimitMs(unsent));
        WakeOnPort(wait, tcp);
        wait.WakeEvery(kAcknowledgeCheckMs);
        // The limit starts again whenever the peer takes more: only a peer
        // that stops taking bytes fails the wait.
        bool ended = false;
        const bool progressed = wait.Until([&] {
            ended = !IsCurrent(port) || !tcp.IsOpen() || WriteCancelled();
            return ended || tcp.UnsentCount() < unsent;
        });
        if (ended || !progressed)
            return IsCurrent(port) && tcp.UnsentCount() == 0;
    }
    return true;
}

int32_t DevicePortIO::LastCloseUnsent() const { return m_lastCloseUnsent; }

bool DevicePortIO::IsOpen() const { return m_port && m_port->IsOpen(); }

int32_t DevicePortIO::SendBytes(const QByteArray& data) { return Write(data, true); }

int32_t DevicePortIO::QueueBytes(const QByteArray& data) { return Write(data, false); }

qint64 DevicePortIO::UnsentCount()
{
    TcpPort* tcp = Tcp();
    return tcp ? tcp->UnsentCount() : 0;
}

qint64 DevicePortIO::AcknowledgedCount()
{
    TcpPort* tcp = Tcp();
    return m_acknowledgedBefore + (tcp ? tcp->AcknowledgedCount() : 0);
}

bool DevicePortIO::WaitUntilSent()
{
    TcpPort* tcp = Tcp();
    return !tcp || WaitAcknowledged(*tcp);
}

int32_t DevicePortIO::Write(const QByteArray& data, bool acknowledged)
{
    const QPointer<Port> port = m_port.get();
    if (!port || !port->IsOpen() || data.isEmpty())
        return 0;
    qint64 taken = 0;
    qint64 delivered = 0;
    auto step = [&] {
        if (!IsCurrent(port) || !port->IsOpen() || WriteCancelled())
            return true;
        // As a blocking write does, sleep in the system until room frees up,
        // but only for a slice at a time, so that the window and cancel stay live.
        QElapsedTimer slice;
        slice.start();
        while (taken < data.size()) {
            const qint64 accepted = port->Write(QByteArrayView(data).sliced(taken));
            if (accepted < 0)
                return true;
            taken += accepted;
            const qint64 left = kWritableSliceMs - slice.elapsed();
            if (acknowledged || taken == data.size() || left <= 0 || !port->WaitWritable(int32_t(left)))
                break;
        }
        if (!acknowledged)
            return taken == data.size();
        delivered = taken - qMin(taken, port->UnsentCount());
        return delivered == data.size();
    };
    const auto answer = [&] { return int32_t(acknowledged ? delivered : taken); };
    // A device that takes the whole block at once needs no wait, and a peer
    // close by usually acknowledges within a few microseconds.
    if (step() || SpinBriefly(step, kSpinNs))
        return answer();
    if (port->Kind() == StatusTCP) {
        // The peer reading what the system held before this block is progress too.
        WriteWhileProgressing(*port, step, [&] { return taken + AcknowledgedCount(); });
        return answer();
    }
    BoundedWait wait(port->WriteLimitMs(data.size()));
    WakeOnPort(wait, *port);
    wait.WakeEvery(kWriteRetryMs);
    wait.Until(step);
    return answer();
}

void DevicePortIO::WriteWhileProgressing(Port& port, const std::function<bool()>& step,
                                         const std::function<qint64()>& progress)
{
    const qint64 limitMs = port.WriteLimitMs(0);
    qint64 lastProgress = progress();
    qint64 progressedAt = BoundedWait::Clock().NowMs();
    BoundedWait wait(BoundedWait::NoLimit);
    WakeOnPort(wait, port);
    wait.WakeEvery(kAcknowledgeCheckMs);
    wait.Until([&] {
        if (step())
            return true;
        const qint64 now = BoundedWait::Clock().NowMs();
        if (progress() != lastProgress) {
            lastProgress = progress();
            progressedAt = now;
        }
        return now - progressedAt >= limitMs;
    });
}

bool DevicePortIO::SpinBriefly(const std::function<bool()>& step, qint64 spinNs)
{
    QElapsedTimer spun;
    spun.start();
    while (spun.nsecsElapsed() < spinNs) {
        std::this_thread::yield();
        if (step())
            return true;
    }
    return false;
}

int32_t DevicePortIO::SendString(const QByteArray& text) { return SendBytes(text) == text.size() ? 1 : 0; }

int32_t DevicePortIO::SendByte(uint8_t value) { return SendBytes(QByteArray(1, char(value))) == 1 ? 1 : 0; }

int32_t DevicePortIO::ReceiveByte()
{
    const QByteArray byte = ReceiveString(1);
    return byte.isEmpty() ? 0 : uint8_t(byte.front());
}

QByteArray DevicePortIO::ReceiveString(int32_t count)
{
    m_lastReceiveCount = 0;
    const QPointer<Port> port = m_port.get();
    if (!port || count <= 0)
        return {};
    bool arriving = WaitForInput(port, m_receiveTimeout, [&] { return port->Available() > 0; });
    while (arriving && m_betweenBytesTimeout > 0 && port->Available() < count) {
        const qint64 before = port->Available();
        arriving = WaitForInput(port, m_betweenBytesTimeout, [&] { return port->Available() > before; });
    }
    if (!IsCurrent(port))
        return {};
    return Delivered(port->Read(count));
}

QByteArray DevicePortIO::ReceiveUntil(const QByteArray& endText, int32_t timeLimitMs, int32_t limit)
{
    m_lastReceiveCount = 0;
    const QPointer<Port> port = m_port.get();
    if (!port || limit <= 0)
        return {};
    QByteArray received;
    // Takes what has arrived, but nothing past the end text, which may straddle two arrivals.
    const auto takeArrived = [&] {
        const QByteArray tail = received.right(qMax<qsizetype>(0, endText.size() - 1));
        const QByteArray arrived = port->Peek(limit - received.size());
        const qsizetype end = (tail + arrived).indexOf(endText);
        if (end >= 0) {
            received += port->Read(end + endText.size() - tail.size());
            return true;
        }
        received += port->Read(arrived.size());
        return received.size() >= limit;
    };
    WaitForInput(port, timeLimitMs, takeArrived);
    return Delivered(received);
}

int32_t DevicePortIO::LastReceiveCount() const { return m_lastReceiveCount; }

int32_t DevicePortIO::InputCount() { return m_port ? int32_t(m_port->Available()) : 0; }

void DevicePortIO::SetReceiveTimeout(int32_t milliseconds) { m_receiveTimeout = qMax(0, milliseconds); }

int32_t DevicePortIO::SetReceiveTimeouts(int32_t firstByteMs, int32_t betweenBytesMs)
{
    m_receiveTimeout = qMax(0, firstByteMs);
    m_betweenBytesTimeout = qMax(0, betweenBytesMs);
    return 1;
}

void DevicePortIO::SetHandshaking(int32_t mode)
{
    if (mode < HandshakeNone || mode > HandshakeHardware)
        return;
    m_handshaking = mode;
    if (SerialPort* serial = Serial())
        serial->SetHandshaking(mode);
}

void DevicePortIO::SetRetries(int32_t count)
{
    m_retries = qMax(0, count);
    if (m_port)
        m_port->SetRetries(m_retries);
}

void DevicePortIO::SetConnectTimeout(int32_t milliseconds) { m_connectTimeout = qMax(0, milliseconds); }

void DevicePortIO::SetSerialTimeouts(const SerialTimeouts& timeouts)
{
    if (SerialPort* serial = Serial())
        serial->SetTimeouts(timeouts);
}

// The kernel's and QSerialPort's buffers grow as they need to; a queue size
// is only ever a recommendation to the driver.
void DevicePortIO::SetQueueSizes(int32_t, int32_t) {}

void DevicePortIO::SetParallelWriteTimeout(int32_t milliseconds)
{
    m_parallelWriteTimeout = milliseconds;
    if (Port* port = PortOfKind(StatusParallel))
        static_cast<ParallelPort*>(port)->SetWriteTimeout(milliseconds);
}

void DevicePortIO::DelayMs(int32_t milliseconds)
{
    BoundedWait wait(milliseconds);
    wait.EndWhen([this] { return WriteCancelled(); });
    wait.Until([] { return false; });
}

int32_t DevicePortIO::PortHandle() const { return m_port ? m_port->Handle() : -1; }

QByteArray DevicePortIO::DeviceIoRequest(int32_t code, int32_t value, const QByteArray& input)
{
    auto* parallel = static_cast<ParallelPort*>(PortOfKind(StatusParallel));
    return parallel ? parallel->Request(code, value, input) : QByteArray();
}

int32_t DevicePortIO::SerialLineState()
{
    Port* port = PortOfKind(StatusSerial);
    return port ? port->LineState() : 0;
}

int32_t DevicePortIO::ParallelLineState()
{
    Port* port = PortOfKind(StatusParallel);
    return port ? port->LineState() : 0;
}

int32_t DevicePortIO::TCPState()
{
    Port* port = PortOfKind(StatusTCP);
    return port ? port->LineState() : 0;
}

void DevicePortIO::RefreshConnectionState()
{
    if (TcpPort* tcp = Tcp())
        tcp->Refresh();
}

bool DevicePortIO::TCPLostBytesInFlight()
{
    TcpPort* tcp = Tcp();
    return tcp && tcp->LostBytesInFlight();
}

void DevicePortIO::SetWriteCancel(std::function<bool()> cancelled) { m_writeCancel = std::move(cancelled); }

bool DevicePortIO::SetDataTerminalReady(bool on)
{
    SerialPort* serial = Serial();
    return serial && serial->SetDataTerminalReady(on);
}

bool DevicePortIO::SetRequestToSend(bool on)
{
    SerialPort* serial = Serial();
    return serial && serial->SetRequestToSend(on);
}

bool DevicePortIO::SendBreak(int32_t milliseconds)
{
    SerialPort* serial = Serial();
    if (!serial || !serial->SetBreak(true))
        return false;
    const QPointer<Port> held = serial;
    DelayMs(milliseconds);
    return IsCurrent(held) && serial->SetBreak(false);
}

DevicePortIO::Port* DevicePortIO::PortOfKind(StatusKind kind) const
{
    return m_port && m_port->Kind() == kind ? m_port.get() : nullptr;
}

DevicePortIO::TcpPort* DevicePortIO::Tcp() const { return static_cast<TcpPort*>(PortOfKind(StatusTCP)); }

DevicePortIO::SerialPort* DevicePortIO::Serial() const { return static_cast<SerialPort*>(PortOfKind(StatusSerial)); }

bool DevicePortIO::IsCurrent(const QPointer<Port>& port) const { return port && port.data() == m_port.get(); }

bool DevicePortIO::WaitForInput(const QPointer<Port>& port, int32_t limitMs, const std::function<bool()>& enough)
{
    bool answer = false;
    const auto settled = [&] {
        if (!IsCurrent(port))
            return true;
        answer = enough();
        return answer || !port->IsOpen();
    };
    // Replies are read a byte at a time; what has already arrived needs no wait
    // set up, which would cost more than the byte.
    if (!settled()) {
        BoundedWait wait(limitMs);
        WakeOnPort(wait, *port);
        wait.Until(settled);
    }
    return answer && IsCurrent(port);
}

void DevicePortIO::WakeOnPort(BoundedWait& wait, const Port& port) const
{
    port.AddWakeUps(wait);
    wait.EndWhen([this] { return WriteCancelled(); });
    wait.WakeOn(&port, &QObject::destroyed);
}

QByteArray DevicePortIO::Delivered(QByteArray bytes)
{
    m_lastReceiveCount = int32_t(bytes.size());
    return bytes;
}

} // namespace platform
