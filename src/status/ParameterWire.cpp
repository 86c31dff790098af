#include "ParameterWire.h"

#include <QLocale>

#include <cmath>

namespace ParameterWire {

namespace {

const QByteArray kEscEnqP("\x1b\x05P", 3);
const QByteArray kEscAmpP("\x1b&P", 3);

QByteArray Ascii(const QString& text) { return text.toLatin1(); }

} // namespace

QString Decimal(double value)
{
    // 'f' keeps large values out of the exponent form a printer would not read; -0 is 0.
    return value == 0 ? QStringLiteral("0") : QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QByteArray TextOpening() { return QByteArrayLiteral("!C\r\n"); }
QByteArray CountEnquiry() { return TextOpening() + QByteArrayLiteral("!S P 0 1\r\n"); }
QByteArray ValuesEnquiry(int32_t count) { return TextOpening() + Ascii(QStringLiteral("!S P 1 %1\r\n").arg(count)); }
QByteArray TextValueEnquiry(int32_t number)
{
    return TextOpening() + Ascii(QStringLiteral("!S P %1 1\r\n").arg(number));
}
QByteArray TextWrite(int32_t number, double value)
{
    return Ascii(QStringLiteral("!H P %1 ").arg(number) + Decimal(value) + QStringLiteral("\r\n"));
}
QByteArray TextStore() { return TextOpening() + QByteArrayLiteral("!H S\r\n"); }

QByteArray DumpEnquiry() { return kEscEnqP + '\0'; }
QByteArray BlockEnquiry() { return QByteArray("\x1b\x05Q\x00", 4); }
QByteArray ValueEnquiry(int32_t number) { return kEscEnqP + char(uint8_t(number)); }

QByteArray BinaryWrite(int32_t number, const QByteArray& valueBytes)
{
    return kEscAmpP + char(uint8_t(number)) + valueBytes;
}
QByteArray BlockWrite(int32_t first, int32_t last, const QByteArray& valueBytes)
{
    return kEscAmpP + '\0' + char(uint8_t(first)) + char(uint8_t(last)) + valueBytes;
}
QByteArray PvsStore() { return QByteArray("\x1b&\x04\x01\x1b&F\x01", 8); }
QByteArray DumpStore() { return QByteArray("\x1b&\x04", 3); }
QByteArray SelfTest() { return QByteArray("\x1bP\x00", 3); }

QByteArray OneDefault(DefaultKind kind, int32_t number)
{
    const QByteArray digits = QByteArray::number(number);
    return QByteArray("\x1b&R", 3) + char(kind) + char(digits.size()) + digits;
}
QByteArray AllDefaults(DefaultKind kind) { return QByteArray("\x1b&F", 3) + char(kind); }

int32_t Width(const ParameterDefinition& parameter) { return parameter.IsFourByte ? 4 : parameter.IsTwoByte ? 2 : 1; }

std::optional<QByteArray> ValueBytes(double value, int32_t width)
{
    const double whole = std::nearbyint(value);
    const double low = width == 1 ? -128 : width == 2 ? 0 : -2147483648.0;
    const double high = width == 1 ? 255 : width == 2 ? 65535 : 4294967295.0;
    if (!(whole >= low && whole <= high))
        return std::nullopt;
    const auto bits = uint32_t(int64_t(whole));
    QByteArray bytes;
    for (int32_t shift = 8 * (width - 1); shift >= 0; shift -= 8)
        bytes.append(char(uint8_t(bits >> shift)));
    return bytes;
}

QByteArray ClampedByte(double value)
{
    const double adjusted = value > 255 ? 255 : value < 0 ? (value > -128 ? value + 256 : 0) : value;
    return QByteArray(1, char(uint8_t(std::nearbyint(adjusted))));
}

std::optional<double> Decode(const QByteArray& reply, const ParameterDefinition& parameter)
{
    const auto byte = [&](qsizetype i) { return uint32_t(uint8_t(reply.at(i))); };
    if (reply.size() == 1)
        return double(byte(0));
    if (reply.size() == 2 && parameter.IsTwoByte)
        return double(byte(0) * 256 + byte(1));
    if (reply.size() == 4 && parameter.IsFourByte)
        return double(int32_t(byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3)));
    return std::nullopt;
}

bool Matches(double readBack, double working)
{
    return readBack == working || (working < 0 && working >= -128 && readBack == working + 256);
}

} // namespace ParameterWire
