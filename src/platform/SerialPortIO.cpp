#include "SerialPortIO.h"

#include "BoundedWait.h"

#include <QRegularExpression>

namespace platform {
namespace {

// Clear-to-send is looked at this often while the port is open.
constexpr int kLineWatchMs = 100;
// A write without a time limit of its own may take as long as its bytes need
// on the line and this much more.
constexpr int64_t kUnlimitedWriteGraceMs = 5000;

std::optional<int32_t> BaudRateFrom(const QString& value)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(value).hasMatch())
        return std::nullopt;
    const int32_t rate = value.toInt();
    return rate > 0 ? std::optional<int32_t>(rate) : std::nullopt;
}

template <typename T> struct Spelling {
    const char16_t* text;
    T value;
};

constexpr Spelling<QSerialPort::Parity> kParities[] = {
    {u"N", QSerialPort::NoParity},   {u"E", QSerialPort::EvenParity},  {u"O", QSerialPort::OddParity},
    {u"M", QSerialPort::MarkParity}, {u"S", QSerialPort::SpaceParity},
};
constexpr Spelling<QSerialPort::DataBits> kDataBits[] = {
    {u"5", QSerialPort::Data5},
    {u"6", QSerialPort::Data6},
    {u"7", QSerialPort::Data7},
    {u"8", QSerialPort::Data8},
};
constexpr Spelling<QSerialPort::StopBits> kStopBits[] = {
    {u"1", QSerialPort::OneStop},
    {u"1.5", QSerialPort::OneAndHalfStop},
    {u"2", QSerialPort::TwoStop},
};

template <typename T, std::size_t N> std::optional<T> ValueFrom(const QString& text, const Spelling<T> (&spellings)[N])
{
    for (const Spelling<T>& spelling : spellings) {
        if (text == QStringView(spelling.text))
            return spelling.value;
    }
    return std::nullopt;
}

template <typename T> bool Take(std::optional<T> parsed, T& field)
{
    if (parsed)
        field = *parsed;
    return parsed.has_value();
}

// termios knows no 1.5 stop bits. Two stop bits are the nearest: a UART then
// sends 1.5 of them with five data bits, which is where 1.5 is used.
QSerialPort::StopBits LineStopBits(QSerialPort::StopBits stopBits)
{
    return stopBits == QSerialPort::OneAndHalfStop ? QSerialPort::TwoStop : stopBits;
}

QSerialPort::FlowControl FlowControlFor(int32_t handshaking)
{
    switch (handshaking) {
    case DevicePortIO::HandshakeXonXoff:
        return QSerialPort::SoftwareControl;
    case DevicePortIO::HandshakeHardware:
        return QSerialPort::HardwareControl;
    default:
        return QSerialPort::NoFlowControl;
    }
}

int64_t BitsPerCharacter(const SerialSettings& settings)
{
    const int64_t parityBits = settings.parity == QSerialPort::NoParity ? 0 : 1;
    const int64_t stopBits = settings.stopBits == QSerialPort::OneStop ? 1 : 2;
    return 1 + int64_t(settings.dataBits) + parityBits + stopBits;
}

} // namespace

std::optional<SerialSettings> ParseSerialSettings(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    SerialSettings settings;
    for (const QString& token : text.split(blanks, Qt::SkipEmptyParts)) {
        const qsizetype equals = token.indexOf(u'=');
        if (equals <= 0)
            return std::nullopt;
        const QString key = token.left(equals).toLower();
        const QString value = token.mid(equals + 1).toUpper();
        bool understood = false;
        if (key == u"baud")
            understood = Take(BaudRateFrom(value), settings.baudRate);
        else if (key == u"parity")
            understood = Take(ValueFrom(value, kParities), settings.parity);
        else if (key == u"data")
            understood = Take(ValueFrom(value, kDataBits), settings.dataBits);
        else if (key == u"stop")
            understood = Take(ValueFrom(value, kStopBits), settings.stopBits);
        if (!understood)
            return std::nullopt;
    }
    return settings;
}

DevicePortIO::SerialPort::SerialPort(DevicePortIO& owner) : Port(owner, StatusSerial)
{
    QObject::connect(&m_serial, &QSerialPort::readyRead, this, [this] { ReportDataArrived(); });
    QObject::connect(&m_serial, &QSerialPort::errorOccurred, this,
                     [this](QSerialPort::SerialPortError error) { OnError(error); });
}

bool DevicePortIO::SerialPort::Open(const QString& devicePath, const SerialSettings& settings, int32_t handshaking)
{
    // Settings given before the open reach the device in one step, so a device
    // that keeps some of them to itself (a pseudo-terminal keeps eight data
    // bits and no parity) still opens with the rest applied.
    m_settings = settings;
    m_serial.setPortName(devicePath);
    m_serial.setBaudRate(settings.baudRate);
    m_serial.setParity(settings.parity);
    m_serial.setDataBits(settings.dataBits);
    m_serial.setStopBits(LineStopBits(settings.stopBits));
    m_serial.setFlowControl(FlowControlFor(handshaking));
    if (!m_serial.open(QIODevice::ReadWrite))
        return false;
    WatchLineState(kLineWatchMs);
    return true;
}

void DevicePortIO::SerialPort::SetHandshaking(int32_t mode) { m_serial.setFlowControl(FlowControlFor(mode)); }

bool DevicePortIO::SerialPort::SetDataTerminalReady(bool on)
{
    return IsOpen() && Succeeded(m_serial.setDataTerminalReady(on));
}

bool DevicePortIO::SerialPort::SetRequestToSend(bool on)
{
    return IsOpen() && Succeeded(m_serial.setRequestToSend(on));
}

bool DevicePortIO::SerialPort::SetBreak(bool on) { return IsOpen() && Succeeded(m_serial.setBreakEnabled(on)); }

// A refused line request leaves the port usable; its error must not linger
// for the next request to trip over.
bool DevicePortIO::SerialPort::Succeeded(bool result)
{
    if (!result)
        m_serial.clearError();
    return result;
}

bool DevicePortIO::SerialPort::IsOpen() const { return m_serial.isOpen() && !m_lost; }

void DevicePortIO::SerialPort::Close()
{
    StopWatchingLineState();
    m_serial.close();
}

// Straight to the driver rather than into QSerialPort's buffer, which takes
// everything: a printer that holds the line then makes the write run out of
// time, and the count says what the driver took.
qint64 DevicePortIO::SerialPort::Write(QByteArrayView data)
{
    return IsOpen() ? WriteToDevice(int(m_serial.handle()), data) : -1;
}

int32_t DevicePortIO::SerialPort::WriteLimitMs(qint64 bytes) const
{
    int64_t limit = int64_t(qMax(0, m_timeouts.writeConstant)) + int64_t(qMax(0, m_timeouts.writePerByte)) * bytes;
    if (limit == 0)
        limit = bytes * BitsPerCharacter(m_settings) * 1000 / m_settings.baudRate + kUnlimitedWriteGraceMs;
    return WithRetries(limit);
}

qint64 DevicePortIO::SerialPort::Available() const { return m_serial.bytesAvailable(); }

QByteArray DevicePortIO::SerialPort::Peek(qint64 maxBytes)
{
    return m_serial.isOpen() ? m_serial.peek(maxBytes) : QByteArray();
}

QByteArray DevicePortIO::SerialPort::Read(qint64 maxBytes)
{
    return m_serial.isOpen() ? m_serial.read(maxBytes) : QByteArray();
}

int32_t DevicePortIO::SerialPort::LineState()
{
    if (!IsOpen())
        return 0;
    m_serial.clearError();
    const QSerialPort::PinoutSignals pins = m_serial.pinoutSignals();
    if (m_serial.error() != QSerialPort::NoError) {
        // A line without modem signals (a pseudo-terminal) has nothing to watch.
        m_serial.clearError();
        StopWatchingLineState();
        return 0;
    }
    return pins.testFlag(QSerialPort::ClearToSendSignal) ? SerialClearToSend : 0;
}

int32_t DevicePortIO::SerialPort::Handle() const { return m_serial.isOpen() ? int32_t(m_serial.handle()) : -1; }

void DevicePortIO::SerialPort::AddWakeUps(BoundedWait& wait) const
{
    wait.WakeOn(&m_serial, &QSerialPort::readyRead);
    wait.WakeOn(&m_serial, &QSerialPort::errorOccurred);
    wait.WakeOn(&m_serial, &QSerialPort::aboutToClose);
}

void DevicePortIO::SerialPort::OnError(QSerialPort::SerialPortError error)
{
    // A device that went away fails with a resource error; a hung-up line
    // (the far end of a pseudo-terminal closed) reads end-of-file, which
    // QSerialPort reports as a read error. Both repeat until the port closes.
    if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || m_lost)
        return;
    m_lost = true;
    // Closing inside QSerialPort's own notification would pull its notifier
    // from under it; the close waits for the event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            Close();
            ReportStatus(0);
        },
        Qt::QueuedConnection);
}

} // namespace platform
