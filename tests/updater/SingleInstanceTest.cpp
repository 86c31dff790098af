#include "updater/SingleInstance.h"
#include "support/TempFolders.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

TEST(SingleInstanceTest, ALaterStartWakesTheFirstAndEnds)
{
    const QString folder = qvtest::RuntimeFolder() + QStringLiteral("/SingleInstanceTest");
    SingleInstance first(folder);
    ASSERT_TRUE(first.IsFirst());
    int activations = 0;
    QObject::connect(&first, &SingleInstance::Activate, [&] { ++activations; });

    SingleInstance second(folder);
    EXPECT_FALSE(second.IsFirst());
    QDeadlineTimer deadline(30000);
    while (activations == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstanceTest, WithoutAPrivateFolderEachStartRunsOnItsOwn)
{
    SingleInstance alone{QString()};
    EXPECT_TRUE(alone.IsFirst());
}
