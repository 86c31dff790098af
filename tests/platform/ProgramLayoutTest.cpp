#include "platform/ProgramLayout.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Installed, the data and the modules lie in the install layout's folders
// beside the programs' folder; in a build tree, beside the program itself.
TEST(ProgramLayoutTest, InstalledFoldersAreFoundFromTheProgramsFolder)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString programs = prefix.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(programs));

    const platform::ProgramLayout buildTree = platform::LayoutOf(programs);
    EXPECT_EQ(buildTree.DataFolder, programs);
    EXPECT_EQ(buildTree.ModuleFolder, programs);

    const QString data = QDir::cleanPath(programs + QLatin1Char('/') + platform::kInstalledDataFromPrograms);
    const QString modules = QDir::cleanPath(programs + QLatin1Char('/') + platform::kInstalledModulesFromPrograms);
    EXPECT_TRUE(data.startsWith(prefix.path() + QLatin1Char('/')));
    EXPECT_TRUE(modules.startsWith(prefix.path() + QLatin1Char('/')));
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(QDir().mkpath(modules));
    const platform::ProgramLayout installed = platform::LayoutOf(programs);
    EXPECT_EQ(installed.DataFolder, data);
    EXPECT_EQ(installed.ModuleFolder, modules);
}
