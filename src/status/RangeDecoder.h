#pragma once
// The value-limit check of the parameter window: a value against a
// parameter's range text while the limits are enforced, else against the full
// unsigned range of its width.

#include <QString>

#include <cstdint>

// True when the value is allowed. The range text is a comma-separated list of
// inclusive ranges "low..high" and single values; "*" allows everything.
// Without enforced limits the width decides: 0..255 for 8 bits, 0..65535 for
// 16 and 0..2147483647 for 32; any other width allows nothing.
[[nodiscard]] bool RangeDecoder(const QString& rangeText, double value, int32_t bits, bool enforceLimits);
