// The utilities window on the offscreen platform: the tabs and panels a printer
// profile is offered, and the serial port chooser of the bootloading tab.

#include "maintenance/utilities/frmUtilities.h"

#include "app/Startup.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "printer/clsPrinter.h"
#include "support/ConnectionFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<clsPrinter> Profile(int32_t flags, int32_t family)
{
    auto printer = std::make_shared<clsPrinter>();
    printer->setLegacyInterfaceFlags(flags);
    printer->setLegacyInterfaceEnum(family);
    return printer;
}

} // namespace

class UtilitiesWindowTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        auto settings = std::make_shared<clsSettings>();
        Startup::BindSettings(*settings, QStringLiteral("/Quorvel/generalsettings"));
        Globals()->objSettings = settings;
    }
    std::unique_ptr<frmUtilities> Open(int32_t flags, int32_t family)
    {
        auto window = std::make_unique<frmUtilities>(*connection, Profile(flags, family));
        window->show();
        return window;
    }
};

TEST_F(UtilitiesWindowTest, TheProfileDecidesTheTabsThePanelsAndTheFirstTab)
{
    UsePort(QStringLiteral("COM1:"), false);
    const struct {
        int32_t flags;
        int32_t family;
        bool calibration, bootLoading, mrxm;
        int current;
        bool pvsPanel;
    } cases[] = {
        {0x100, 4, true, false, false, frmUtilities::TabCalibration, false},
        {0x300, 10, true, false, true, frmUtilities::TabCalibration, false},
        {0x300, 11, true, true, false, frmUtilities::TabCalibration, true},
        {0x200, 10, false, false, true, frmUtilities::TabMRXM, false},
        {0x200, 3, false, true, false, frmUtilities::TabBootLoading, false},
    };
    for (const auto& c : cases) {
        auto window = Open(c.flags, c.family);
        EXPECT_EQ(window->SSTab1->isTabVisible(frmUtilities::TabCalibration), c.calibration) << c.flags << c.family;
        EXPECT_EQ(window->SSTab1->isTabVisible(frmUtilities::TabBootLoading), c.bootLoading) << c.flags << c.family;
        EXPECT_EQ(window->SSTab1->isTabVisible(frmUtilities::TabMRXM), c.mrxm) << c.flags << c.family;
        EXPECT_EQ(window->SSTab1->currentIndex(), c.current) << c.flags << c.family;
        if (c.calibration) {
            EXPECT_EQ(window->frPVSScan->isVisibleTo(window.get()), c.pvsPanel);
            EXPECT_EQ(window->fraCalib->isVisibleTo(window.get()), !c.pvsPanel);
            EXPECT_EQ(window->cmbScanMode->count(), c.pvsPanel ? 2 : 0);
        }
    }
    auto pvs = Open(0x100, 11);
    EXPECT_EQ(pvs->cmbScanMode->currentText(), QStringLiteral("EOP Sensor"));
    EXPECT_EQ(pvs->SSTab1->tabText(frmUtilities::TabMRXM), QStringLiteral("MRXM3 Firmware && Boot"));
}

TEST_F(UtilitiesWindowTest, FamiliesSevenAndEightKeepTheCalibrationTabWithItsControlsDisabled)
{
    for (const int32_t family : {6, 7, 8, 9}) {
        auto window = Open(0x100, family);
        const bool enabled = family != 7 && family != 8;
        EXPECT_TRUE(window->SSTab1->isTabVisible(frmUtilities::TabCalibration));
        for (QWidget* control :
             {static_cast<QWidget*>(window->lstParameters), static_cast<QWidget*>(window->cmdCOllect),
              static_cast<QWidget*>(window->cmdBegin), static_cast<QWidget*>(window->cmdWriteToFlash),
              static_cast<QWidget*>(window->optOption[0]), static_cast<QWidget*>(window->optOption[1])})
            EXPECT_EQ(control->isEnabled(), enabled) << family;
    }
}

TEST_F(UtilitiesWindowTest, ANonSerialPortShowsThePortChooserAndSetBringsTheBootPanelBack)
{
    UsePort(clsCommuncation::kEmulationMode, false);
    Globals()->objSettings->objSaverLoader->SS(QStringLiteral("LastOpenUtilRL"), QStringLiteral("/tmp/ram.bin"));
    auto window = Open(0x200, 4);
    EXPECT_FALSE(window->fraBootLoad->isVisibleTo(window.get()));
    EXPECT_TRUE(window->lstCom->isVisibleTo(window.get()));
    EXPECT_TRUE(window->cmdSet->isVisibleTo(window.get()));

    window->lstCom->addItem(QStringLiteral("COM7:"));
    window->lstCom->clearSelection();
    window->cmdSet->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text,
              QStringLiteral("You must select a port to change the current port to before clicking the set button."));
    EXPECT_EQ(connection->CommSettings->TransmitPort(), clsCommuncation::kEmulationMode);

    answers = {platform::vbOK, platform::vbOK, platform::vbOK};
    window->lstCom->setCurrentRow(window->lstCom->count() - 1);
    window->cmdSet->click();
    EXPECT_EQ(connection->CommSettings->TransmitPort(), QStringLiteral("COM7:"));
    EXPECT_TRUE(window->fraBootLoad->isVisibleTo(window.get()));
    EXPECT_FALSE(window->lstCom->isVisibleTo(window.get()));
    EXPECT_EQ(window->txtRAM->text(), QStringLiteral("/tmp/ram.bin"));
}
