// The Options window as a whole: its pages, the openers' tabs, and that opening
// and closing it writes nothing to the settings file.

#include "OptionsFixture.h"

#include "comm/clsCommuncationSettings.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class OptionsWindowTest : public OptionsFixture {};

TEST_F(OptionsWindowTest, ShowsSixPagesAndTheEmulatorPageOnlyWhileTheEmulatorIsTheTransmitPort)
{
    UsePort(QStringLiteral("COM1:"), false);
    frmOptions& options = Open(frmOptions::TabGeneral);
    ASSERT_EQ(options.SSTab1->count(), 6);
    const QStringList captions{QStringLiteral("General"),        QStringLiteral(" Port Setup"),
                               QStringLiteral(" Printer Setup"), QStringLiteral("UI Options"),
                               QStringLiteral("Emulator"),       QStringLiteral("Logs")};
    for (int tab = 0; tab < 6; ++tab)
        EXPECT_EQ(options.SSTab1->tabText(tab), captions[tab]);
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(options.cmdClose->toolTip(), QStringLiteral("Close this dialog window"));
    EXPECT_FALSE(options.SSTab1->isTabEnabled(frmOptions::TabEmulator));

    UsePort(clsCommuncation::kEmulationMode, true);
    connection->ChangePortName(clsCommuncation::kEmulationMode);
    options.ActivationFill();
    EXPECT_TRUE(options.SSTab1->isTabEnabled(frmOptions::TabEmulator));
}

TEST_F(OptionsWindowTest, OpeningEveryPageAndClosingLeavesTheSettingsFileAsItWas)
{
    UsePort(QStringLiteral("COM1:"), false);
    const QString before = SettingsFileText();
    for (int tab = 0; tab < 6; ++tab)
        Open(frmOptions::Tab(tab));
    QTest::mouseClick(window->cmdClose, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    QTest::keyClick(Open(frmOptions::TabLogs).SSTab1, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(SettingsFileText(), before);
}

} // namespace
