#pragma once
// Seeded throws for random checks: the same seed gives the same throws on
// every machine, so that a failure replays anywhere.

#include <QList>

#include <cstdint>
#include <random>

namespace qvtest {

class Dice {
public:
    explicit Dice(uint64_t seed) : m_engine(seed) {}
    qsizetype Below(qsizetype count) { return count <= 0 ? 0 : qsizetype(m_engine() % uint64_t(count)); }
    qsizetype Between(qsizetype low, qsizetype high) { return low + Below(high - low + 1); }
    bool Percent(int percent) { return Below(100) < percent; }
    template <typename T> const T& Pick(const QList<T>& items) { return items.at(Below(items.size())); }

private:
    std::mt19937_64 m_engine;
};

// The seed named by the environment variable, or the fixed ones.
inline QList<uint64_t> SeedsOr(const char* variable, const QList<uint64_t>& fixed)
{
    bool given = false;
    const uint64_t seed = qEnvironmentVariable(variable).toULongLong(&given);
    return given ? QList<uint64_t>{seed} : fixed;
}

// The number of steps named by the environment variable, or the fixed one.
inline int StepsOr(const char* variable, int fixed)
{
    bool given = false;
    const int steps = qEnvironmentVariableIntValue(variable, &given);
    return given ? steps : fixed;
}

} // namespace qvtest
