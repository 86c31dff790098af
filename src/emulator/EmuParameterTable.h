#pragma once
// The emulated firmware's parameter table N0..N255 (factory defaults and display
// names) and the dot-line period of each print speed.

#include <QString>

#include <cstdint>

namespace EmuParameterTable {

constexpr int ParameterCount = 256;
constexpr int SpeedCount = 20;

uint8_t DefaultValue(int number);
// Empty for a parameter the firmware does not implement.
QString Name(int number);
// Duration of one printed dot line in microseconds at print speed N8 = speed (0..19).
int32_t LinePeriod(int speed);

} // namespace EmuParameterTable
