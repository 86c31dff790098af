#pragma once
// The program's shared result codes that the accessory operations return
// (the interpreter's error table gives their texts).

#include <cstdint>

namespace AccessoryResult {
constexpr int32_t Canceled = 0x1001;
constexpr int32_t InternalError = 0x1004;
constexpr int32_t FileNotFound = 0x1011;
constexpr int32_t InvalidConfigurationOption = 0x101A;
constexpr int32_t WindowsError = 0x1022;
constexpr int32_t InvalidKey = 0x1027;
constexpr int32_t AccessDenied = 0x1029;
} // namespace AccessoryResult
