#pragma once
// What a command-line run's progress copy is sent, and when: the latest state
// of the window, as the lines of the fields that changed since the copy was
// last sent any, at most once an interval and only once what was sent before
// has left, so that a copy that reads slowly or not at all costs the run
// neither time nor memory. The states in between are never sent.

#include "RunProgressLines.h"

#include <chrono>
#include <optional>

namespace RunProgress {

class Feed {
public:
    using Clock = std::chrono::steady_clock;

    // Often enough for a count that people read, seldom enough to cost a fast job nothing.
    static constexpr std::chrono::milliseconds kInterval{100};

    explicit Feed(std::chrono::milliseconds interval = kInterval) : m_interval(interval) {}

    // The state the window is to show; change it at will.
    State& Latest() { return m_latest; }
    const State& Latest() const { return m_latest; }

    // The lines to write now; empty when the copy has been sent the latest
    // state, when the interval since the last lines has not passed, or while
    // earlier lines still wait to be written (waitingBytes).
    [[nodiscard]] QByteArray Take(Clock::time_point now, qint64 waitingBytes);
    // When Take may give lines next; none when the copy has the latest state.
    [[nodiscard]] std::optional<Clock::time_point> Due() const;

private:
    std::chrono::milliseconds m_interval;
    State m_latest;
    std::optional<State> m_sent;
    std::optional<Clock::time_point> m_sentAt;
};

} // namespace RunProgress
