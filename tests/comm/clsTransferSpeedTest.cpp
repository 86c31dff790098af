#include "comm/clsTransferSpeed.h"

#include "support/Raises.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr int64_t kSecond = 1'000'000'000;

// A meter whose clock reads whatever the test sets.
class TransferSpeedTest : public ::testing::Test {
protected:
    int64_t now = 0;
    clsTransferSpeed meter{[this] { return now; }};

    void DataInAt(double seconds, double size)
    {
        now = int64_t(seconds * kSecond);
        meter.DataIn(size);
    }
    double RateAt(double seconds)
    {
        now = int64_t(seconds * kSecond);
        return meter.CalculateCurrentRate();
    }
};

TEST_F(TransferSpeedTest, RateRunsFromTheOldestKeptSampleToNowAndCountsAllSizes)
{
    DataInAt(10.0, 1024);
    DataInAt(10.4, 1024);
    EXPECT_DOUBLE_EQ(RateAt(10.5), 4.0);
    EXPECT_DOUBLE_EQ(meter.LastCalculatedRate(), 4.0);
}

TEST_F(TransferSpeedTest, KeepsOnlyTheMostRecentSamples)
{
    EXPECT_EQ(meter.QueueSize(), 15);
    for (int second = 1; second <= 20; ++second)
        DataInAt(second, second * 1024.0);
    // Samples 6..20 remain: (6 + ... + 20) KiB over the 15 s since second 6.
    EXPECT_DOUBLE_EQ(RateAt(21), 195.0 / 15);
}

TEST_F(TransferSpeedTest, ASmallerQueueSizeTakesEffectAtTheNextSample)
{
    for (int second = 1; second <= 4; ++second)
        DataInAt(second, second * 1024.0);
    meter.setQueueSize(2);
    EXPECT_DOUBLE_EQ(RateAt(5), (1 + 2 + 3 + 4) / 4.0);

    DataInAt(5, 5 * 1024.0);
    EXPECT_DOUBLE_EQ(RateAt(6), (4 + 5) / 2.0);
}

TEST_F(TransferSpeedTest, ClearForgetsEarlierSamples)
{
    DataInAt(1, 100 * 1024);
    meter.Clear();
    DataInAt(2, 1024);
    EXPECT_DOUBLE_EQ(RateAt(3), 1.0);
}

TEST_F(TransferSpeedTest, AFailedCalculationKeepsThePreviousRate)
{
    EXPECT_EQ(meter.LastCalculatedRate(), 0.0);
    EXPECT_TRUE(
        qvtest::Raises([&] { RateAt(1); }, 9, QStringLiteral("clsQueue"), QStringLiteral("Subscript out of range")));

    DataInAt(1, 2048);
    EXPECT_DOUBLE_EQ(RateAt(2), 2.0);
    EXPECT_TRUE(
        qvtest::Raises([&] { RateAt(1); }, 11, QStringLiteral("clsTransferSpeed"), QStringLiteral("Division by zero")));
    EXPECT_DOUBLE_EQ(meter.LastCalculatedRate(), 2.0);

    meter.Clear();
    EXPECT_TRUE(
        qvtest::Raises([&] { RateAt(3); }, 9, QStringLiteral("clsQueue"), QStringLiteral("Subscript out of range")));
    EXPECT_DOUBLE_EQ(meter.LastCalculatedRate(), 2.0);
}

} // namespace
