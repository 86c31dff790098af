// IEEE 1284 modes and device IDs of the parallel transmit port, through the
// port I/O control's device-control requests.

#include "clsCommuncation.h"

#include "platform/ParallelModes.h"

#include <QtEndian>

namespace {
// What an ID read takes when the port cannot say how long the ID is.
constexpr uint32_t kDefaultIdSize = 4094;
} // namespace

bool clsCommuncation::ParallelNegiotateMode(uint16_t& readMask, uint16_t& writeMask, bool& bidirectional)
{
    if (NotOwnersCall())
        return false;
    emit StatusMessage(QStringLiteral("Quorvel is negotiating the parallel port protocol..."));
    bool accepted = false;
    if (m_interface == InterfaceParallel) {
        const QByteArray answer = m_io->DeviceIoRequest(platform::ParallelRequest::Negotiate, 0,
                                                        platform::ParallelModeMasks{readMask, writeMask}.ToBytes());
        if (const auto granted = platform::ParallelModeMasks::FromBytes(answer)) {
            bidirectional = (granted->write & writeMask) != 0 && (granted->read & readMask) != 0;
            readMask = granted->read;
            writeMask = granted->write;
            accepted = true;
        }
    }
    emit ParallelStatusChange(m_io->ParallelLineState());
    emit StatusMessage(QString());
    return accepted;
}

bool clsCommuncation::ParallelGetMode(uint16_t& readMask, uint16_t& writeMask)
{
    if (m_interface != InterfaceParallel)
        return false;
    const auto modes =
        platform::ParallelModeMasks::FromBytes(m_io->DeviceIoRequest(platform::ParallelRequest::GetMode, 0, {}));
    if (!modes)
        return false;
    readMask = modes->read;
    writeMask = modes->write;
    return true;
}

QString clsCommuncation::GetParModeDescString(uint16_t mode)
{
    using namespace platform::ParallelMode;
    switch (mode) {
    case 0:
        return QStringLiteral("None");
    case Centronics:
        return QStringLiteral("Centronics");
    case IeeeCompatibility:
        return QStringLiteral("IEEE Compat.");
    case Nibble:
        return QStringLiteral("Nibble Mode");
    case ChannelNibble:
        return QStringLiteral("Channel Nibble");
    case ByteBidirectional:
        return QStringLiteral("Byte Mode");
    case EppHardware:
    case EppSoftware:
        return QStringLiteral("EPP Mode");
    case BoundedEcp:
    case EcpSoftware:
        return QStringLiteral("ECP Mode");
    case EcpHardwareNoIrq:
        return QStringLiteral("ECP Mode, No IRQ");
    case EcpHardwareIrq:
        return QStringLiteral("ECP Mode, IRQ");
    default:
        return QStringLiteral("Unknown");
    }
}

bool clsCommuncation::ParallelSet(uint8_t initByte)
{
    if (NotOwnersCall())
        return false;
    return m_interface == InterfaceParallel &&
           !m_io->DeviceIoRequest(platform::ParallelRequest::SetInformation, initByte, {}).isEmpty();
}

QByteArray clsCommuncation::DeviceControl(int32_t code, int32_t value, const QByteArray& input)
{
    if (NotOwnersCall())
        return {};
    QueryOpenPorts(false);
    if (m_interface != InterfaceSerial && m_interface != InterfaceParallel)
        return {};
    return m_io->DeviceIoRequest(code, value, input);
}

QByteArray clsCommuncation::GetIEEE1284IDStringAsByteArray(int32_t handle, int32_t& bytesReturned)
{
    bytesReturned = 0;
    if (handle < 0 || handle != m_io->PortHandle())
        return {};
    const QByteArray sizeAnswer = m_io->DeviceIoRequest(platform::ParallelRequest::QueryDeviceIdSize, 0, {});
    const uint32_t size =
        sizeAnswer.size() == sizeof(uint32_t) ? qFromLittleEndian<uint32_t>(sizeAnswer.constData()) : kDefaultIdSize;
    const QByteArray id = m_io->DeviceIoRequest(platform::ParallelRequest::QueryDeviceId, 0, {}).left(qsizetype(size));
    bytesReturned = int32_t(id.size());
    return id;
}

QByteArray clsCommuncation::GetRawIEEE1284IDStringAsByteArray(int32_t handle, int32_t& bytesReturned)
{
    bytesReturned = 0;
    if (handle < 0 || handle != m_io->PortHandle())
        return {};
    const QByteArray id = m_io->DeviceIoRequest(platform::ParallelRequest::QueryRawDeviceId, 0, {});
    bytesReturned = int32_t(id.size());
    return id;
}
