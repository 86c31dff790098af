#pragma once
// How much of what a printer sends a reader gathers at once.

#include <cstdint>

// What a printer that never pauses sends beyond this stays at the port, where
// the connection holds the printer back, instead of filling the memory.
constexpr int32_t kHeldReplyLimit = 16 * 1024 * 1024;
