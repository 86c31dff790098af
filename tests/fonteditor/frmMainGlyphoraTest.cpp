#include "app/Startup.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "mainwindow/frmMain.h"
#include "platform/SpecialFolders.h"

#include "MessageLog.h"

#include <QAction>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(frmMainGlyphoraTest, TheToolsMenuStartsTheFontEditorBesideTheProgram)
{
    const QString program = platform::ProgramFolder() + QStringLiteral("/glyphora");
    if (QFile::exists(program))
        GTEST_SKIP() << "a font editor lies beside the test program; starting it would leave it running";
    QDir(mdlGeneral::GetConfigurationFolder()).removeRecursively();
    QDir().mkpath(mdlGeneral::GetConfigurationFolder());
    fonttest::MessageLog messages;
    CreateGlobals();
    {
        bool justCreated = false;
        ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, true));
        auto settings = std::make_shared<clsSettings>();
        Startup::BindSettings(*settings, QStringLiteral("/Quorvel/generalsettings"));
        Globals()->objSettings = settings;
        frmMain window;
        window.Form_Load();
        messages.texts.clear();
        QAction* launch = window.findChild<QAction*>(QStringLiteral("mnuToolsFontEditor"));
        ASSERT_NE(launch, nullptr);
        EXPECT_EQ(launch->text(), QStringLiteral("&Launch Font Editor"));
        launch->trigger();
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts.first().startsWith(QStringLiteral("Quorvel could not start Glyphora (") + program +
                                                      QStringLiteral("): ")));
    }
    ReleaseGlobals();
}
