#include <gtest/gtest.h>

#include "TempFolders.h"
#include "platform/EventDepth.h"

#ifdef QV_TEST_GUI
#include <QApplication>
// The program's own application object counts its event deliveries, and so do the tests'.
using TestApplication = platform::DepthCountingApplication<QApplication>;
#else
#include <QCoreApplication>
using TestApplication = platform::DepthCountingApplication<QCoreApplication>;
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Every suite runs against private XDG folders so that no test touches the
    // user's real configuration.
    qvtest::IsolateUserFolders();
#ifdef QV_TEST_GUI
    // Windows are driven without a screen, also when a suite is run by hand.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
