#include "HttpResponder.h"
#include "app/Startup.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "mainwindow/frmMain.h"
#include "platform/MessageBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {
// Loads the main window over settings that name the server and an installed core version.
void LoadWindowAgainst(frmMain& window, const QString& server, const char* serverAttributes = "")
{
    bool justCreated = false;
    ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, true));
    pugi::xml_node root = Globals()->objXMLSettings->child("Quorvel");
    pugi::xml_node package = root.child("packages") ? root.child("packages") : root.append_child("packages");
    pugi::xml_node core = package.append_child("Package");
    core.append_attribute("UUID").set_value("FF30567435F2B180E4C2447618000000");
    core.append_attribute("Ver").set_value("1.70.9");
    pugi::xml_node entry = root.child("packmansettings").append_child("Server");
    entry.append_attribute("WWW").set_value(server.toUtf8().constData());
    entry.append_attribute("XML").set_value("list.xml");
    if (*serverAttributes)
        entry.append_attribute("Disable").set_value(serverAttributes);
    auto settings = std::make_shared<clsSettings>();
    Startup::BindSettings(*settings, QStringLiteral("/Quorvel/generalsettings"));
    Globals()->objSettings = settings;
    window.Form_Load();
}

bool WaitForText(const QTextEdit& panel, const QString& text)
{
    QDeadlineTimer deadline(30000);
    while (!panel.toPlainText().contains(text) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return panel.toPlainText().contains(text);
}

class frmMainUpdatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(mdlGeneral::GetConfigurationFolder()).removeRecursively();
        QDir().mkpath(mdlGeneral::GetConfigurationFolder());
        platform::SetMessageBoxHandler([](const platform::MessageRequest&) { return int(platform::vbOK); });
        CreateGlobals();
    }
    void TearDown() override
    {
        ReleaseGlobals();
        platform::SetMessageBoxHandler({});
    }
};
} // namespace

TEST_F(frmMainUpdatesTest, ANewerCoreVersionIsAnnouncedInTheReturnDataPanel)
{
    HttpResponder server;
    server.Serve(QStringLiteral("/list.xml"), "<Quorvel><quorvelupdatelist><File "
                                              "UUID=\"FF30567435F2B180E4C2447618000000\" Ver=\"1.71.0\"/>"
                                              "</quorvelupdatelist></Quorvel>");
    frmMain window;
    LoadWindowAgainst(window, server.Server());
    EXPECT_TRUE(WaitForText(*window.txtReturnData, QStringLiteral("A newer version of Quorvel (1.71.0) is available.")))
        << window.txtReturnData->toPlainText().toStdString();
}

TEST_F(frmMainUpdatesTest, TheLoadDoesNotWaitForAServerThatDoesNotAnswer)
{
    HttpResponder silent;
    silent.Serve(QStringLiteral("/list.xml"), {200, {}, HttpResponder::Behaviour::Silent});
    frmMain window;
    LoadWindowAgainst(window, silent.Server());
    // A check that waited during the load would have had its request taken in by now.
    EXPECT_TRUE(silent.requests.isEmpty());
    QDeadlineTimer deadline(30000);
    while (silent.requests.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(silent.requests.size(), 1);
    EXPECT_FALSE(window.txtReturnData->toPlainText().contains(QStringLiteral("newer version")));
}

TEST_F(frmMainUpdatesTest, TheHelpMenuOffersTheUpdater)
{
    frmMain window;
    LoadWindowAgainst(window, ClosedServer(), "true");
    const QAction* item = window.findChild<QAction*>(QStringLiteral("mnuHelpUpdate"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Check for &Updates..."));
    const QList<QAction*> menus = window.menuBar()->actions();
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(menus.back()->text(), QStringLiteral("&Help"));
}
