#include "script/commands/clsTiming.h"

#include <QCoreApplication>
#include <QLocale>

#include <chrono>
#include <utility>

namespace {

constexpr int kCostReadings = 100;
constexpr double kCountsPerMs = 1e6;

} // namespace

int64_t clsTiming::SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

clsTiming::clsTiming(std::function<int64_t()> counter) : m_counter(std::move(counter))
{
    m_start = m_counter();
    for (int i = 0; i < kCostReadings; ++i)
        m_current = m_counter();
    m_readCost = double(m_current - m_start) / kCostReadings;
}

void clsTiming::ResetTimer()
{
    m_pausedTotal = 0;
    m_start = m_counter();
}

double clsTiming::ElapsedMs()
{
    m_current = m_counter();
    return (double(m_current - m_start) - m_readCost - m_pausedTotal) / kCountsPerMs;
}

QString clsTiming::ElapsedText() { return QLocale().toString(ElapsedMs(), 'f', 3) + QStringLiteral(" msec"); }

void clsTiming::PauseTimer() { m_pauseStart = m_counter(); }

void clsTiming::ResumeTimer()
{
    m_current = m_counter();
    // The two readings of the pause are left out as well.
    m_pausedTotal += double(m_current - m_pauseStart) + 2 * m_readCost;
}

void clsTiming::WaitMs(double milliseconds, bool yield)
{
    ResetTimer();
    do {
        if (yield)
            QCoreApplication::processEvents();
    } while (ElapsedMs() < milliseconds);
}
