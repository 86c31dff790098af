#include "mainwindow/RecentFiles.h"

#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettingsSaverLoader.h"
#include "support/CoreFixture.h"

namespace {

using RecentFilesTest = CoreFixture;

// The recent files over the settings file, loaded afresh as a new start loads it.
RecentFiles Loaded()
{
    bool justCreated = false;
    EXPECT_TRUE(mdlGeneral::LoadSettings(justCreated, false));
    auto store = std::make_shared<clsSettingsSaverLoader>();
    store->SettingsObject(Globals()->objXMLSettings);
    store->setSettingsXPath(QStringLiteral("/Quorvel/recentfiles"));
    store->setSettingsFileName(mdlGeneral::SettingsFilePath());
    return RecentFiles(store);
}

TEST_F(RecentFilesTest, ANameOpenedAgainMovesFirstInTheFile)
{
    RecentFiles recent = Loaded();
    for (const char* name : {"c.qvc", "b.qvc", "a.qvc"})
        recent.Add(QString::fromLatin1(name));
    ASSERT_EQ(Loaded().Files(), QStringList({"a.qvc", "b.qvc", "c.qvc"}));

    // The last entry stays as it was; the order before it changes.
    recent.Add(QStringLiteral("b.qvc"));
    EXPECT_EQ(Loaded().Files(), QStringList({"b.qvc", "a.qvc", "c.qvc"}));
}

} // namespace
