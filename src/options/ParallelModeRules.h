#pragma once
// The parallel mode check boxes as negotiation masks: which bits each box
// stands for in which mask, and the test that reopens a parallel transmit port
// with the masks and says which modes it is in.

#include <QString>

#include <cstdint>
#include <functional>

class clsCommuncation;

namespace ParallelModeRules {

enum Box : int32_t { Centronics, IeeeCompatibility, Nibble, ChannelNibble, Byte, Epp, Ecp, BoxCount };

struct Masks {
    uint16_t read = 0;
    uint16_t write = 0;
    bool operator==(const Masks&) const = default;
};

// The masks with the box's bits set (ticked) or cleared in each mask it acts on.
Masks Ticked(Box box, bool ticked, Masks masks);
// Whether the box shows ticked for these masks.
bool Shows(Box box, Masks masks);
// The masks with an EPP or ECP group that is asked in part asked whole, in both masks.
Masks Widened(Masks masks);

// Reopens the parallel transmit port unless it is in a wanted mode already,
// without refusing a failed negotiation, and closes it when no wanted mode
// was granted. show gets the status line as it changes; the last is the outcome.
void TestNegotiation(clsCommuncation& connection, const std::function<void(const QString&)>& show);

} // namespace ParallelModeRules
