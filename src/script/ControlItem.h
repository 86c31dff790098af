#pragma once
// What every record on the interpreter's control stack answers: its kind.

#include "script/clsStack.h"

#include <cstdint>
#include <memory>

class ControlItem {
public:
    // The kinds the loop and IF statements pick their records by.
    enum ItemType : int32_t {
        ItemLoop = 0,
        ItemIf = 1,
        ItemPrinterLoop = 2,
    };

    virtual ~ControlItem() = default;
    virtual int32_t MyItemType() const = 0;
};

using clsControlStack = clsStack<std::shared_ptr<ControlItem>>;
