#pragma once
// The IEEE 1284 requests of a parallel port, in the request codes and records
// that scripts and the connection use, answered through the Linux parport
// drivers (ppdev and lp) behind a narrow driver interface.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

// The request codes of a parallel port's device-control requests.
namespace ParallelRequest {
constexpr int32_t SetInformation = 0x160008;
constexpr int32_t QueryDeviceId = 0x16000C;
constexpr int32_t QueryDeviceIdSize = 0x160010;
constexpr int32_t GetMode = 0x160014;
constexpr int32_t Negotiate = 0x160018;
constexpr int32_t QueryRawDeviceId = 0x160030;
} // namespace ParallelRequest

// The mode bits of the mode masks.
namespace ParallelMode {
constexpr uint16_t Centronics = 1;
constexpr uint16_t IeeeCompatibility = 2;
constexpr uint16_t Nibble = 4;
constexpr uint16_t ChannelNibble = 8;
constexpr uint16_t ByteBidirectional = 16;
constexpr uint16_t EppHardware = 32;
constexpr uint16_t EppSoftware = 64;
constexpr uint16_t BoundedEcp = 128;
constexpr uint16_t EcpHardwareNoIrq = 256;
constexpr uint16_t EcpHardwareIrq = 512;
constexpr uint16_t EcpSoftware = 1024;
} // namespace ParallelMode

// Reverse (read) and forward (write) mode masks; on the wire 4 bytes, read
// mask first, each little-endian.
struct ParallelModeMasks {
    uint16_t read = 0;
    uint16_t write = 0;

    QByteArray ToBytes() const;
    // Nothing when the record is not 4 bytes long.
    static std::optional<ParallelModeMasks> FromBytes(const QByteArray& bytes);
};

// What the requests need of the port's driver: one call per driver operation.
class ParallelDriver {
public:
    virtual ~ParallelDriver() = default;
    // Switches the port to a mode of linux/parport.h (IEEE1284_MODE_*); false
    // when the driver or the printer refuses it.
    virtual bool Negotiate(int mode) = 0;
    // The mode in force, in the same codes; nothing when the driver cannot tell.
    virtual std::optional<int> CurrentMode() = 0;
    // Pulses the printer's initialise line.
    virtual bool Initialize() = 0;
    // The printer's IEEE 1284 device ID without its length prefix; empty when
    // the port's probe found none.
    virtual QByteArray DeviceId() = 0;
};

// Answers the parallel requests of one open port and remembers the modes it
// granted, which the driver keeps only for the direction in use.
class ParallelRequests {
public:
    explicit ParallelRequests(ParallelDriver& driver) : m_driver(driver) {}

    // The request's output; empty when the request failed or is not one of
    // ParallelRequest's.
    QByteArray Answer(int32_t code, int32_t value, const QByteArray& input);

private:
    std::optional<ParallelModeMasks> Negotiate(const ParallelModeMasks& requested);
    std::optional<ParallelModeMasks> ModesInForce();

    ParallelDriver& m_driver;
    std::optional<ParallelModeMasks> m_granted;
};

// The device ID the kernel's parport probe shows in
// <procRoot>/sys/dev/parport/parport<N>/autoprobe, as one "KEY:value;" text.
QByteArray ParportProbeDeviceId(const QString& procRoot, int portNumber);

} // namespace platform
