#include <gtest/gtest.h>

#ifdef QV_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include "TempFolders.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Every suite runs against private XDG folders so that no test touches the
    // user's real configuration.
    qvtest::IsolateUserFolders();
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
