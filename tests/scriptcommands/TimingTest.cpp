// The stopwatch against a counter the test moves by hand.

#include "script/commands/clsTiming.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Every reading costs 2 ns on top of what the test moves it by.
struct HandCounter {
    int64_t now = 0;
    int64_t operator()() { return now += 2; }
};

} // namespace

TEST(TimingTest, ReadingCostAndPausesAreLeftOut)
{
    auto counter = std::make_shared<HandCounter>();
    clsTiming timing([counter] { return (*counter)(); });
    timing.ResetTimer();
    EXPECT_DOUBLE_EQ(timing.ElapsedMs(), 0) << "one reading's cost is left out";

    counter->now += 5'000'000;
    EXPECT_NEAR(timing.ElapsedMs(), 5.0, 1e-5);
    timing.PauseTimer();
    counter->now += 10'000'000;
    timing.ResumeTimer();
    counter->now += 1'000'000;
    EXPECT_NEAR(timing.ElapsedMs(), 6.0, 1e-5) << "the 10 ms pause is not counted";
    timing.ResetTimer();
    EXPECT_DOUBLE_EQ(timing.ElapsedMs(), 0) << "a reset forgets the pauses";
}

TEST(TimingTest, TextHasSeparatorsAndThreeDecimals)
{
    auto counter = std::make_shared<HandCounter>();
    clsTiming timing([counter] { return (*counter)(); });
    timing.ResetTimer();
    counter->now += 1'234'567'800;
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(timing.ElapsedText(), QStringLiteral("1,234.568 msec"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(timing.ElapsedText(), QStringLiteral("1.234,568 msec"));
    QLocale::setDefault(previous);
}

TEST(TimingTest, WaitLastsAtLeastItsTime)
{
    clsTiming timing;
    const int64_t before = clsTiming::SteadyNanoseconds();
    timing.WaitMs(0, false);
    timing.WaitMs(3, true);
    EXPECT_GE(clsTiming::SteadyNanoseconds() - before, 3'000'000);
}
