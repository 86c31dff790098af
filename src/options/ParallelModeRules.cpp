#include "options/ParallelModeRules.h"

#include "comm/clsCommuncation.h"
#include "platform/ParallelModes.h"

#include <array>

namespace ParallelModeRules {

namespace {

namespace Mode = platform::ParallelMode;

constexpr uint16_t kEppGroup = Mode::EppHardware | Mode::EppSoftware;
constexpr uint16_t kEcpGroup = Mode::BoundedEcp | Mode::EcpHardwareNoIrq | Mode::EcpHardwareIrq | Mode::EcpSoftware;

struct BoxBits {
    uint16_t bits;
    bool read;
    bool write;
};

constexpr std::array<BoxBits, BoxCount> kBoxes{{
    {Mode::Centronics, false, true},
    {Mode::IeeeCompatibility, false, true},
    {Mode::Nibble, true, false},
    {Mode::ChannelNibble, true, false},
    {Mode::ByteBidirectional, true, false},
    {kEppGroup, true, true},
    {kEcpGroup, true, true},
}};

uint16_t Changed(uint16_t mask, uint16_t bits, bool set) { return set ? mask | bits : mask & uint16_t(~bits); }

uint16_t WholeGroups(uint16_t mask, uint16_t asked)
{
    for (const uint16_t group : {kEppGroup, kEcpGroup})
        if (asked & group)
            mask |= group;
    return mask;
}

} // namespace

Masks Ticked(Box box, bool ticked, Masks masks)
{
    const BoxBits& of = kBoxes.at(std::size_t(box));
    if (of.read)
        masks.read = Changed(masks.read, of.bits, ticked);
    if (of.write)
        masks.write = Changed(masks.write, of.bits, ticked);
    return masks;
}

bool Shows(Box box, Masks masks)
{
    const BoxBits& of = kBoxes.at(std::size_t(box));
    return ((of.read ? masks.read : 0) | (of.write ? masks.write : 0)) & of.bits;
}

Masks Widened(Masks masks)
{
    const uint16_t asked = masks.read | masks.write;
    return {WholeGroups(masks.read, asked), WholeGroups(masks.write, asked)};
}

void TestNegotiation(clsCommuncation& connection, const std::function<void(const QString&)>& show)
{
    const auto wantedModes = [&connection](QString& modes) {
        uint16_t read = 0;
        uint16_t write = 0;
        if (!connection.ParallelGetMode(read, write))
            read = write = 0;
        const clsCommuncationSettings& settings = *connection.CommSettings;
        modes = QStringLiteral("Write Mode:%1 Read Mode:%2")
                    .arg(clsCommuncation::GetParModeDescString(write), clsCommuncation::GetParModeDescString(read));
        return (write & settings.ParWriteNeg()) != 0 && (read & settings.ParReadNeg()) != 0;
    };
    const auto parallelOpen = [&connection] {
        return connection.CurrentInterface() == clsCommuncation::InterfaceParallel;
    };

    show(QStringLiteral("Quorvel is negotiating the parallel connection..."));
    QString modes;
    if (parallelOpen() && wantedModes(modes)) {
        show(QStringLiteral("Current Negotiation is OK. ") + modes);
        return;
    }
    connection.ClosePorts(false);
    connection.QueryOpenPortsWithoutNegotiationRule(false);
    if (!parallelOpen()) {
        show(QStringLiteral("Quorvel didn't try to negotiate, the port is closed."));
        return;
    }
    if (wantedModes(modes)) {
        show(QStringLiteral("Negation Successful. ") + modes);
        return;
    }
    show(QStringLiteral("Quorvel could not negotiate the desired connection."));
    connection.ClosePorts(true);
}

} // namespace ParallelModeRules
