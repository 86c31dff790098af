#pragma once
// The data logger's record cache: at most 100 records, taken out oldest first.

#include "clsLogItem.h"

#include <cstdint>
#include <deque>
#include <optional>

class clsFIFOStack {
public:
    enum StackState : int32_t { StateEmpty = 0, StateHolding = 1, StateFull = 2 };
    static constexpr int16_t size = 100;

    // Raises "Overflow" (6) when full, and keeps what it holds.
    void Push(clsLogItem Data);
    // The oldest record; nothing when empty.
    std::optional<clsLogItem> Pop();
    StackState State() const;

private:
    std::deque<clsLogItem> m_items;
};
