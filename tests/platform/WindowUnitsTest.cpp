#include "platform/WindowUnits.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <limits>

TEST(WindowUnitsTest, ExtremeMeasuresConvertWithoutOverflow)
{
    constexpr int32_t largest = std::numeric_limits<int32_t>::max();
    constexpr int32_t smallest = std::numeric_limits<int32_t>::min();
    const int pixels = platform::PixelsFromTwips(largest);
    EXPECT_GT(pixels, 0);
    EXPECT_NEAR(double(platform::TwipsFromPixels(pixels)), double(largest), 1440.0);
    EXPECT_EQ(platform::TwipsFromPixels(std::numeric_limits<int>::max()), largest);
    EXPECT_EQ(platform::TwipsFromPixels(std::numeric_limits<int>::min()), smallest);
    EXPECT_LT(platform::PixelsFromTwips(smallest), 0);
    EXPECT_EQ(platform::TwipsFromPixels(platform::PixelsFromTwips(1440)), 1440);
}

TEST(WindowUnitsTest, PlacementIsBoundedToTheArea)
{
    const QRect area(100, 50, 800, 600);
    const struct {
        QRect placement;
        QRect bounded;
    } cases[] = {
        {QRect(150, 80, 400, 300), QRect(150, 80, 400, 300)},               // inside: unchanged
        {QRect(143165576, 143165576, 400, 300), QRect(500, 350, 400, 300)}, // far away: to the nearest corner
        {QRect(-5000, -5000, 400, 300), QRect(100, 50, 400, 300)},
        {QRect(120, 60, 9000000, 700), QRect(100, 50, 800, 600)}, // larger: shrunk to the area
        {QRect(850, 60, 200, 100), QRect(700, 60, 200, 100)},     // partly out: moved in
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::BoundedToArea(c.placement, area), c.bounded) << c.placement.x() << "," << c.placement.y();
}

TEST(WindowUnitsTest, PlacementIsBoundedToAScreen)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        GTEST_SKIP() << "no screen";
    const QRect far(platform::PixelsFromTwips(std::numeric_limits<int32_t>::max()), 0, 300, 200);
    EXPECT_TRUE(screen->availableGeometry().contains(platform::BoundedToScreens(far)));
}
