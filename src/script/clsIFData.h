#pragma once
// The record of one open IF block: where it starts and ends, whether a branch
// was entered, and the offsets of its ELSEIF and ELSE branches.

#include "comm/clsQueue.h"
#include "script/ControlItem.h"

#include <cstdint>

class clsIFData final : public ControlItem {
public:
    // The IF command's opening bracket.
    int32_t IFStartAddress = 0;
    // Just past the matching ENDIF; where execution goes when the block is left.
    int32_t EndAddress = 0;
    // True once one branch of the block has been entered.
    bool ElseProcessed = false;

    // Else addresses come out in the order they went in, which is script order.
    void PushElseAddress(int32_t address) { m_elseAddresses.Enqueue(address); }
    // Raises "Subscript out of range" when none is left.
    int32_t PopElseAddress() { return m_elseAddresses.Dequeue().toInt(); }
    int32_t ElseAddressCount() const { return m_elseAddresses.Count(); }

    int32_t MyItemType() const override { return ItemIf; }

private:
    clsQueue m_elseAddresses;
};
