#include "EmuParameterTable.h"

#include <array>

namespace EmuParameterTable {

namespace {

struct Record {
    uint8_t DefaultValue = 0;
    const char* Name = "";
};

constexpr int kFirstTabStop = 15;
constexpr int kLastTabStop = 30;

constexpr std::array<Record, ParameterCount> MakeTable()
{
    std::array<Record, ParameterCount> table{};
    table[1] = {96, "Baud"};
    table[2] = {8, "DataBits"};
    table[3] = {0, "Parity"};
    table[4] = {2, "FlowCtrl"};
    table[5] = {1, "Disable par.signaling"};
    table[7] = {9, "Burn time"};
    table[8] = {19, "Max print speed"};
    table[9] = {15, "Presenter loop length"};
    table[10] = {3, "Pulse Ctrl"};
    table[12] = {0, "Font attributes"};
    table[13] = {0, "Line spacing"};
    table[14] = {0, "Font selection"};
    for (int n = kFirstTabStop; n <= kLastTabStop; ++n)
        table[n] = {static_cast<uint8_t>(4 * (n - kFirstTabStop + 1)), "Tab stops"};
    table[31] = {180, "Presenter speed"};
    table[33] = {0, "CR/LF"};
    table[34] = {1, "AutoCut after FF"};
    table[35] = {0, "BM Mode"};
    table[36] = {1, "Document mode"};
    table[37] = {2, "FixedLength highbyte"};
    table[38] = {88, "FixedLength lowbyte"};
    table[39] = {80, "Max BM length"};
    table[40] = {24, "Min BM length"};
    table[41] = {0, "BM offset highbyte"};
    table[42] = {0, "BM offset lowbyte"};
    table[43] = {0, "BM topMargin highbyte"};
    table[44] = {0, "BM topMargin lowbyte"};
    table[45] = {0, "Presenter mode"};
    table[46] = {0, "Cut position calibr."};
    table[47] = {0, "Wall compensation"};
    table[48] = {0, "Paper width"};
    table[49] = {1, "Advance before cut"};
    table[51] = {75, "BM Level"};
    table[52] = {0, "Warning level"};
    table[53] = {0, "Lock parameters"};
    table[56] = {255, "Max status code"};
    table[57] = {255, "System"};
    table[58] = {0, "Out of paper level"};
    table[59] = {0, "USB Vendor Class"};
    table[60] = {10, "Part cut length"};
    return table;
}

constexpr std::array<Record, ParameterCount> kTable = MakeTable();

constexpr std::array<int32_t, SpeedCount> kLinePeriods = {2618, 2610, 2592, 2555, 2519, 2471, 2409, 2340, 2267, 2180,
                                                          2063, 1939, 1775, 1615, 1458, 1300, 1170, 1020, 920,  833};

} // namespace

uint8_t DefaultValue(int number) { return number >= 0 && number < ParameterCount ? kTable[number].DefaultValue : 0; }

QString Name(int number)
{
    return number >= 0 && number < ParameterCount ? QString::fromLatin1(kTable[number].Name) : QString();
}

int32_t LinePeriod(int speed) { return speed >= 0 && speed < SpeedCount ? kLinePeriods[speed] : 0; }

} // namespace EmuParameterTable
