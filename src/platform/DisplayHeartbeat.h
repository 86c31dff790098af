#pragma once
// Proof, from a short-lived window copy to the run that started it, that the
// copy's display still answers: from the copy's event loop a round trip to the
// display every kHeartbeatIntervalMs, then the line kHeartbeatLine on the
// channel to the run. A copy stopped, or stuck in its display's connection,
// writes nothing; the run (HeartbeatWatch) gives up on it after
// kHeartbeatSilenceMs without a line from it.

#include <QObject>
#include <QTimer>

#include <chrono>

namespace platform {

inline constexpr int kHeartbeatIntervalMs = 2000;
inline constexpr std::chrono::milliseconds kHeartbeatSilence{10000};
inline constexpr char kHeartbeatLine[] = "alive";

// The copy's side: beats from construction until it is destroyed. The first
// beat is made in the constructor, so the run hears as soon as the platform is
// up, whatever the copy does before its event loop runs; RunGone for it comes
// from the event loop.
class DisplayHeartbeat final : public QObject {
    Q_OBJECT
public:
    // descriptor: where the lines go (the copy's standard output).
    explicit DisplayHeartbeat(int descriptor, QObject* parent = nullptr);

signals:
    // A line could not be written: the run has gone.
    void RunGone();

private:
    void Beat();

    int m_descriptor;
    QTimer m_timer;
};

// The run's side: when it last heard from the copy.
class HeartbeatWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit HeartbeatWatch(std::chrono::milliseconds silence = kHeartbeatSilence) : m_silence(silence) {}

    void Heard() { m_last = Clock::now(); }
    [[nodiscard]] bool Silent() const { return Clock::now() - m_last > m_silence; }

private:
    std::chrono::milliseconds m_silence;
    Clock::time_point m_last = Clock::now();
};

} // namespace platform
