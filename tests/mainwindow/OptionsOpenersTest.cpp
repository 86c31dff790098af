// The main window opens the Options window on the page of the opener: the
// Tools menu item, the status bar panels and the emulator window.

#include "MainWindowFixture.h"

#include "comm/clsCommuncation.h"
#include "emulator/FrmEmu.h"
#include "options/frmOptions.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

class OptionsOpenersTest : public MainWindowTest {
protected:
    // Runs the opener; the Options window it shows reports its tab and is closed.
    static int TabShownBy(const std::function<void()>& opener)
    {
        int shown = -1;
        QTimer::singleShot(0, [&shown] {
            auto* options = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
            if (!options)
                return;
            shown = options->SSTab1->currentIndex();
            options->cmdClose->click();
        });
        opener();
        // An opener that shows nothing leaves the check to run here.
        QApplication::processEvents();
        return shown;
    }
};

TEST_F(OptionsOpenersTest, EachOpenerShowsItsPage)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    window->CreateNewEditForm();
    QApplication::processEvents();
    auto* options = window->findChild<QAction*>(QStringLiteral("mnuToolsOptions"));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->text(), QStringLiteral("&Options..."));
    EXPECT_EQ(TabShownBy([options] { options->trigger(); }), frmOptions::TabGeneral);

    QStatusBar* status = window->stbStatus;
    EXPECT_EQ(TabShownBy([status] { QTest::mouseDClick(status, Qt::LeftButton, {}, QPoint(5, 5)); }),
              frmOptions::TabGeneral);
    const struct {
        const char* panel;
        int tab;
    } panels[] = {{"PrinterStatus", frmOptions::TabPrinterSetup},
                  {"PortStatus", frmOptions::TabPortSetup},
                  {"CaretPosition", frmOptions::TabUiOptions}};
    for (const auto& [name, tab] : panels) {
        auto* panel = status->findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_EQ(TabShownBy([panel] { QTest::mouseDClick(panel, Qt::LeftButton); }), tab) << name;
    }
    auto* rate = status->findChild<QLabel*>(QStringLiteral("RateStatus"));
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(TabShownBy([rate] { QTest::mouseDClick(rate, Qt::LeftButton); }), -1) << "other panels open nothing";

    window->clsIO->CommSettings->TransmitPort = clsCommuncation::kEmulationMode;
    window->clsIO->ChangePortName(clsCommuncation::kEmulationMode);
    FrmEmu* emulator = window->EmulatorWindow();
    EXPECT_EQ(TabShownBy([emulator] { emit emulator->OptionsRequested(); }), frmOptions::TabEmulator);
    Close(window);
}

} // namespace
