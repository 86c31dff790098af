#include "platform/EventDepth.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

// What a wait's event pumping delivers is counted one level deeper than the
// code that waits, with the object it went to; the count falls back when the
// delivery ends.
TEST(EventDepthTest, AnEventDeliveredInsideAWaitIsOneLevelDeeper)
{
    ASSERT_EQ(platform::EventDepth(), 0) << "the test's own code runs outside every delivery";
    QTimer outer;
    QTimer inner;
    int outerDepth = -1;
    int innerDepth = -1;
    const QObject* outerReceiver = nullptr;
    const QObject* innerReceiver = nullptr;
    int afterInner = -1;
    outer.setSingleShot(true);
    inner.setSingleShot(true);
    QObject::connect(&outer, &QTimer::timeout, [&] {
        outerDepth = platform::EventDepth();
        outerReceiver = platform::EventReceiver();
        inner.start(0);
        while (innerDepth < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        afterInner = platform::EventDepth();
    });
    QObject::connect(&inner, &QTimer::timeout, [&] {
        innerDepth = platform::EventDepth();
        innerReceiver = platform::EventReceiver();
    });
    outer.start(0);
    while (afterInner < 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(outerDepth, 1);
    EXPECT_EQ(innerDepth, 2);
    EXPECT_EQ(afterInner, 1);
    EXPECT_EQ(outerReceiver, &outer);
    EXPECT_EQ(innerReceiver, &inner);
    EXPECT_EQ(platform::EventDepth(), 0);
    EXPECT_EQ(platform::EventReceiver(), nullptr);
}
