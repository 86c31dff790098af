#pragma once
// The record of one running LOOP or LOOPPRINTERS block.

#include "comm/clsDetectedPrinter.h"
#include "script/ControlItem.h"

#include <QList>
#include <QString>

#include <cstdint>

class clsLoopData final : public ControlItem {
public:
    // The byte behind the start command's closing bracket.
    int32_t StartPosition = 0;
    // The counter's last value; a printer loop's printer count; 0 when endless.
    int32_t LoopEndValue = 0;
    int32_t CurrentValue = 0;
    // The counter's step; LOOP sets it, printer loops leave it 0.
    int32_t Increment = 0;
    // The script variable that mirrors the counter while bolUpdateVar.
    QString strVarName;
    // Shifts the pass value the loop commands deliver.
    int32_t LoopOffset = 0;
    bool bolUpdateVar = false;
    // Counts down: the start value is above the end value.
    bool ReverseDirection = false;
    // The start command's opening bracket and its length, brackets included.
    int32_t CommandStartPosition = 0;
    int32_t CommandLength = 0;
    // The running pass is the last one.
    bool LastLoop = false;
    // The byte behind the end command's closing bracket.
    int32_t EndAddress = 0;
    // The end command's opening bracket.
    int32_t NextAddress = 0;
    // Printer loops: the printers to visit, and the connection to return to.
    QList<clsDetectedPrinter> LoopData;
    clsDetectedPrinter CachedConnectionSettings;
    bool bolIsPrinterLoop = false;
    bool bolIsInfiniteLoop = false;

    int32_t MyItemType() const override { return bolIsPrinterLoop ? ItemPrinterLoop : ItemLoop; }
};
