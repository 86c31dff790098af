#include "ParallelModes.h"

#include <QFile>
#include <QtEndian>

#include <array>
#include <linux/parport.h>

namespace platform {
namespace {

// A family of mode bits that one driver mode serves, best family first.
struct ModeFamily {
    uint16_t bits;
    int driverMode;
    // The bit that names the driver's mode when nothing was negotiated.
    uint16_t shown;
};

constexpr uint16_t kEcpBits = ParallelMode::BoundedEcp | ParallelMode::EcpHardwareNoIrq | ParallelMode::EcpHardwareIrq |
                              ParallelMode::EcpSoftware;

constexpr std::array<ModeFamily, 3> kReverseFamilies{{
    {kEcpBits, IEEE1284_MODE_ECP, ParallelMode::BoundedEcp},
    {ParallelMode::ByteBidirectional, IEEE1284_MODE_BYTE, ParallelMode::ByteBidirectional},
    {ParallelMode::Nibble | ParallelMode::ChannelNibble, IEEE1284_MODE_NIBBLE, ParallelMode::Nibble},
}};

constexpr std::array<ModeFamily, 3> kForwardFamilies{{
    {kEcpBits, IEEE1284_MODE_ECP, ParallelMode::BoundedEcp},
    {ParallelMode::EppHardware | ParallelMode::EppSoftware, IEEE1284_MODE_EPP, ParallelMode::EppHardware},
    {ParallelMode::Centronics | ParallelMode::IeeeCompatibility, IEEE1284_MODE_COMPAT, ParallelMode::IeeeCompatibility},
}};

constexpr qsizetype kMaskRecordSize = 4;
// A device ID is at most what its 16-bit length prefix can count.
constexpr qsizetype kMaxDeviceId = 0xFFFF - 2;

uint16_t LowestBit(uint16_t bits) { return uint16_t(bits & -bits); }

// The best requested family the printer accepts: the requested bit it stands
// for, or 0 when none was requested or none is accepted.
template <size_t N>
uint16_t NegotiateFamily(ParallelDriver& driver, const std::array<ModeFamily, N>& families, uint16_t requested)
{
    for (const ModeFamily& family : families) {
        const uint16_t wanted = requested & family.bits;
        if (wanted != 0 && driver.Negotiate(family.driverMode))
            return LowestBit(wanted);
    }
    return 0;
}

template <size_t N> uint16_t BitOfMode(const std::array<ModeFamily, N>& families, int mode)
{
    for (const ModeFamily& family : families)
        if (family.driverMode == mode)
            return family.shown;
    return 0;
}

QByteArray LittleEndian32(uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

QByteArray ParallelModeMasks::ToBytes() const
{
    QByteArray bytes(kMaskRecordSize, '\0');
    qToLittleEndian(read, bytes.data());
    qToLittleEndian(write, bytes.data() + 2);
    return bytes;
}

std::optional<ParallelModeMasks> ParallelModeMasks::FromBytes(const QByteArray& bytes)
{
    if (bytes.size() != kMaskRecordSize)
        return std::nullopt;
    return ParallelModeMasks{qFromLittleEndian<uint16_t>(bytes.constData()),
                             qFromLittleEndian<uint16_t>(bytes.constData() + 2)};
}

QByteArray ParallelRequests::Answer(int32_t code, int32_t value, const QByteArray& input)
{
    switch (code) {
    case ParallelRequest::Negotiate: {
        const auto requested = ParallelModeMasks::FromBytes(input);
        const auto granted = requested ? Negotiate(*requested) : std::nullopt;
        return granted ? granted->ToBytes() : QByteArray();
    }
    case ParallelRequest::GetMode: {
        const auto modes = ModesInForce();
        return modes ? modes->ToBytes() : QByteArray();
    }
    case ParallelRequest::SetInformation:
        // The answer only has to say that the printer took the byte.
        return m_driver.Initialize() ? QByteArray(1, char(value)) : QByteArray();
    case ParallelRequest::QueryDeviceIdSize: {
        const QByteArray id = m_driver.DeviceId();
        return id.isEmpty() ? QByteArray() : LittleEndian32(uint32_t(id.size()));
    }
    case ParallelRequest::QueryDeviceId:
        return m_driver.DeviceId().left(kMaxDeviceId);
    case ParallelRequest::QueryRawDeviceId: {
        const QByteArray id = m_driver.DeviceId().left(kMaxDeviceId);
        if (id.isEmpty())
            return {};
        // As the printer sends it: a big-endian length that counts itself.
        QByteArray raw(2, '\0');
        qToBigEndian(uint16_t(id.size() + 2), raw.data());
        return raw + id;
    }
    default:
        return {};
    }
}

std::optional<ParallelModeMasks> ParallelRequests::Negotiate(const ParallelModeMasks& requested)
{
    // The reverse mode first: the port is left in the forward mode, which writes use.
    ParallelModeMasks granted{NegotiateFamily(m_driver, kReverseFamilies, requested.read),
                              NegotiateFamily(m_driver, kForwardFamilies, requested.write)};
    if (granted.read == 0 && granted.write == 0)
        return std::nullopt;
    m_granted = granted;
    return granted;
}

std::optional<ParallelModeMasks> ParallelRequests::ModesInForce()
{
    if (m_granted)
        return m_granted;
    const std::optional<int> mode = m_driver.CurrentMode();
    if (!mode)
        return std::nullopt;
    return ParallelModeMasks{BitOfMode(kReverseFamilies, *mode), BitOfMode(kForwardFamilies, *mode)};
}

QByteArray ParportProbeDeviceId(const QString& procRoot, int portNumber)
{
    QFile probe(QStringLiteral("%1/sys/dev/parport/parport%2/autoprobe").arg(procRoot).arg(portNumber));
    if (!probe.open(QIODevice::ReadOnly))
        return {};
    // One "KEY:value;" piece per line; anything else is the probe saying it found nothing.
    QByteArray id;
    for (const QByteArray& line : probe.read(kMaxDeviceId).split('\n')) {
        const QByteArray piece = line.trimmed();
        if (piece.indexOf(':') > 0 && piece.endsWith(';'))
            id += piece;
    }
    return id.left(kMaxDeviceId);
}

} // namespace platform
