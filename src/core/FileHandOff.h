#pragma once
// Hands the file of a new start to a copy of the program that is already
// running, so that the file opens there instead of in a second copy.

#include <QString>

#include <cstdint>

class RunningCopies;
namespace platform {
class InstanceMessenger;
}

namespace FileHandOff {

// A copy that does not answer the ping within this time counts as no taker.
inline constexpr int32_t PingTimeLimitMs = 3000;

// The target's answer to qvmPing; 0 when the ping could not be sent or went unanswered.
int32_t PingInstance(platform::InstanceMessenger& messenger, int32_t target);

// Announces this copy to the running ones and offers them the file; true when a
// running copy took it, and this copy must then end. objQuorvels is this copy's
// list, which its message handling fills while the announcement waits.
bool HandOffToRunningInstance(const QString& fileValue, platform::InstanceMessenger& messenger,
                              const RunningCopies& objQuorvels);

} // namespace FileHandOff
