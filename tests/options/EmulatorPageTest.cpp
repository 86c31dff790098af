// The Emulator page: what it shows of the emulator settings, and how each
// change reaches the settings file, the emulator and the emulator window.

#include "OptionsFixture.h"
#include "StoredSetting.h"

#include "core/clsGlobalObjects.h"
#include "emulator/clsEmulatorSettings.h"
#include "options/OptionsEmulatorPage.h"
#include "options/OptionsPortSetupPage.h"
#include "options/PortSetupChoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

const QString kDefaultTag = QStringLiteral("tagMODEL:MRX 4730;HWT:558201D;PCA:558201-H;");

class EmulatorPageTest : public OptionsFixture {
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        UsePort(clsCommuncation::kEmulationMode, true);
        connection->ChangePortName(clsCommuncation::kEmulationMode);
    }

    OptionsEmulatorPage& Page() { return *Open(frmOptions::TabEmulator).emulatorPage; }
    static clsEmulatorSettings& Settings() { return *Globals()->objEMUsettings; }

    // Text typed into the box, then the focus leaves it.
    static void Validate(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        emit box->editingFinished();
    }

    QColor SampleBack() const { return window->emulatorPage->picColor->palette().color(QPalette::Window); }
    QColor SampleText() const { return window->emulatorPage->lblSelect->palette().color(QPalette::WindowText); }
};

TEST_F(EmulatorPageTest, TheFillShowsTheSettingsAndStoresNothing)
{
    Settings().SelectedProfile = QStringLiteral("Bench Profile");
    Settings().PrintsRetained = 7;
    Settings().ShowProgress = false;
    Settings().HardwareTag = QStringLiteral("tagMODEL:BENCH;");
    Settings().FreeRam = 40000;
    Settings().FreeFont = 50000;
    Settings().FreeLogo = 60000;
    Settings().AlphaLevel = 200;
    Settings().DrawBox = false;
    Settings().Color = 0x0000FF; // red
    const QString before = SettingsFileText();

    OptionsEmulatorPage& page = Page();
    EXPECT_EQ(page.cmbProfile->currentText(), QStringLiteral("Bench Profile"));
    EXPECT_EQ(page.txtRetainCount->text(), QStringLiteral("7"));
    EXPECT_FALSE(page.chkShowProgress->isChecked());
    EXPECT_EQ(page.txtHWTag->text(), QStringLiteral("tagMODEL:BENCH;"));
    EXPECT_EQ(page.txtFreeRam->text(), QStringLiteral("40000"));
    EXPECT_EQ(page.txtFreeFont->text(), QStringLiteral("50000"));
    EXPECT_EQ(page.txtFreeLogo->text(), QStringLiteral("60000"));
    EXPECT_EQ(page.sldAlpha->value(), 200);
    EXPECT_FALSE(page.chkDrawBox->isChecked());
    // Red at 200/255 over white, and over black.
    EXPECT_EQ(SampleBack(), QColor(255, 55, 55));
    EXPECT_EQ(SampleText(), QColor(200, 0, 0));
    EXPECT_EQ(SettingsFileText(), before);

    const struct {
        int32_t stored;
        QString shown;
    } widths[] = {{72, QStringLiteral("Wide (72mm)")},
                  {54, QStringLiteral("Narrow (54mm)")},
                  {60, QStringLiteral("Wide (72mm)")}};
    for (const auto& width : widths) {
        Settings().SensedWidth = width.stored;
        const QString filled = SettingsFileText();
        window->ActivationFill();
        EXPECT_EQ(page.cmbSenseWidth->currentText(), width.shown) << width.stored;
        EXPECT_EQ(SettingsFileText(), filled) << width.stored;
    }
    EXPECT_FALSE(mainWindow.emulator) << "filling touches neither the emulator nor its window";
    EXPECT_EQ(mainWindow.emulatorRedraws, 0);
}

TEST_F(EmulatorPageTest, AMemoryBoxKeepsWhatTheEmulatorTakesAndStoresIt)
{
    using Box = QLineEdit* OptionsEmulatorPage::*;
    const struct {
        Box box;
        const char* key;
        int32_t (clsEmulator::*kept)() const;
        int32_t defaultSize;
    } boxes[] = {
        {&OptionsEmulatorPage::txtFreeRam, "FreeRam", &clsEmulator::MaxRAM, 111847},
        {&OptionsEmulatorPage::txtFreeFont, "FreeFont", &clsEmulator::MaxFont, 130944},
        {&OptionsEmulatorPage::txtFreeLogo, "FreeLogo", &clsEmulator::MaxLogo, 130816},
    };
    // Each step starts from the size the step before left.
    const struct {
        QString typed;
        int32_t kept; // 0: the default size
    } steps[] = {
        {QStringLiteral("32768"), 32768},
        {QStringLiteral("12345"), 32768},
        {QStringLiteral("1024576"), 1024576},
        {QStringLiteral("1024577"), 1024576},
        {QStringLiteral("-1"), 0},
        {QStringLiteral(" 40000.5 bytes"), 40000},
        {QStringLiteral("1E10"), 40000},
        {QStringLiteral("abc"), 40000},
        {QString(), 0},
    };
    OptionsEmulatorPage& page = Page();
    for (const auto& box : boxes) {
        for (const auto& step : steps) {
            const std::string what = std::string(box.key) + " given '" + step.typed.toStdString() + "'";
            const int32_t kept = step.kept == 0 ? box.defaultSize : step.kept;
            Validate(page.*box.box, step.typed);
            EXPECT_EQ((page.*box.box)->text(), QString::number(kept)) << what;
            EXPECT_EQ((mainWindow.Emulator().*box.kept)(), kept) << what;
            EXPECT_EQ(StoredSetting(QLatin1String(box.key)), QString::number(kept)) << what;
        }
    }
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(EmulatorPageTest, TheHardwareTagIsTakenAsTypedAndAnEmptyOneIsTheDefault)
{
    OptionsEmulatorPage& page = Page();
    for (const QString& typed : {QStringLiteral("tagMODEL:BENCH;odd but taken"), QString()}) {
        const QString expected = typed.isEmpty() ? kDefaultTag : typed;
        Validate(page.txtHWTag, typed);
        EXPECT_EQ(page.txtHWTag->text(), expected);
        EXPECT_EQ(mainWindow.Emulator().HardwareTag(), expected);
        EXPECT_EQ(StoredSetting(QStringLiteral("HardwareTag")), expected);
    }
}

TEST_F(EmulatorPageTest, TheSensedWidthSetsTheEmulatorsMediaSensors)
{
    OptionsEmulatorPage& page = Page();
    const int32_t guides = clsEmulator::WideMediaGuide | clsEmulator::NarrowMediaGuide;
    const struct {
        int index;
        int32_t width;
        int32_t sensors;
    } cases[] = {{0, 54, clsEmulator::NarrowMediaGuide}, {1, 72, guides}};
    for (const auto& c : cases) {
        page.cmbSenseWidth->setCurrentIndex(c.index);
        emit page.cmbSenseWidth->activated(c.index);
        EXPECT_EQ(mainWindow.Emulator().SensedWidth(), c.width);
        EXPECT_EQ(mainWindow.Emulator().SensorStatus() & guides, c.sensors) << c.width;
        EXPECT_EQ(StoredSetting(QStringLiteral("SensedWidth")), QString::number(c.width));
    }
}

TEST_F(EmulatorPageTest, TheRetainedCountAsksBeforeDroppingPrintouts)
{
    const QString title = QStringLiteral("Quorvel Retained Printout Count Change Warning");
    const auto question = [](const QString& lost) {
        return QStringLiteral("The current printout buffer is larger than the size you have specified. The eldest ") +
               lost + QStringLiteral(" will be lost. Is this okay?");
    };
    const struct {
        int32_t held;
        QString typed;
        int answer;
        QString asked; // empty: no question
        int32_t stored;
    } cases[] = {
        {0, QStringLiteral("0"), 0, QString(), 5},
        {0, QStringLiteral("100"), 0, QString(), 5},
        {0, QStringLiteral("none"), 0, QString(), 5},
        {0, QStringLiteral("7"), 0, QString(), 7},
        {3, QStringLiteral("1"), platform::vbNo, question(QStringLiteral("2 printouts")), 5},
        {3, QStringLiteral("1"), platform::vbCancel, question(QStringLiteral("2 printouts")), 5},
        {3, QStringLiteral("1"), platform::vbYes, question(QStringLiteral("2 printouts")), 1},
        {2, QStringLiteral("1"), platform::vbYes, question(QStringLiteral("printout")), 1},
        // The count is whole: 2.5 keeps 2 printouts of 3.
        {3, QStringLiteral("2.5"), platform::vbYes, question(QStringLiteral("printout")), 2},
        {3, QStringLiteral("99.4"), 0, QString(), 99},
    };
    OptionsEmulatorPage& page = Page();
    for (const auto& c : cases) {
        const std::string what = c.typed.toStdString() + " with " + std::to_string(c.held) + " held";
        Settings().PrintsRetained = 5;
        mainWindow.retainedPrintouts = c.held;
        mainWindow.retainedCountResets = 0;
        asked.clear();
        answers = {c.answer};

        Validate(page.txtRetainCount, c.typed);
        EXPECT_EQ(Settings().PrintsRetained(), c.stored) << what;
        EXPECT_EQ(StoredSetting(QStringLiteral("PrintsRetained")), QString::number(c.stored)) << what;
        EXPECT_EQ(page.txtRetainCount->text(), QString::number(c.stored)) << what;
        EXPECT_EQ(mainWindow.retainedCountResets, c.stored == 5 ? 0 : 1) << what;
        if (c.asked.isEmpty()) {
            EXPECT_TRUE(asked.isEmpty()) << what;
            continue;
        }
        ASSERT_EQ(asked.size(), 1) << what;
        EXPECT_EQ(asked[0].text, c.asked) << what;
        EXPECT_EQ(asked[0].title, title) << what;
        EXPECT_EQ(asked[0].buttons, platform::MsgButtons::YesNoCancel) << what;
    }
}

TEST_F(EmulatorPageTest, TheCheckBoxesStoreAndApplyOnlyWhileTheGateIsOpen)
{
    OptionsEmulatorPage& page = Page();
    page.chkShowProgress->setChecked(false);
    EXPECT_FALSE(mainWindow.Emulator().SendProgress());
    EXPECT_EQ(mainWindow.progressPane, QList<bool>{false});
    EXPECT_EQ(StoredSetting(QStringLiteral("ShowProgress")), QStringLiteral("False"));

    page.chkDrawBox->setChecked(false);
    EXPECT_EQ(StoredSetting(QStringLiteral("DrawBox")), QStringLiteral("False"));
    EXPECT_EQ(mainWindow.emulatorRedraws, 1);

    const QString before = SettingsFileText();
    const OptionsGate::Closed filling(window->Context().gate);
    page.chkShowProgress->setChecked(true);
    page.chkDrawBox->setChecked(true);
    EXPECT_EQ(SettingsFileText(), before);
    EXPECT_EQ(mainWindow.progressPane, QList<bool>{false});
    EXPECT_EQ(mainWindow.emulatorRedraws, 1);
}

TEST_F(EmulatorPageTest, TheSampleFollowsTheSliderAndTheLevelIsStoredWhenLetGo)
{
    Settings().Color = 0x00FF00; // green
    OptionsEmulatorPage& page = Page();
    EXPECT_EQ(SampleBack(), QColor(191, 255, 191)) << "green at 64/255 over white";
    EXPECT_EQ(SampleText(), QColor(0, 64, 0));

    const QString before = SettingsFileText();
    page.sldAlpha->setSliderDown(true);
    page.sldAlpha->setSliderPosition(255);
    EXPECT_EQ(SampleBack(), QColor(0, 255, 0));
    EXPECT_EQ(SampleText(), QColor(0, 255, 0));
    page.sldAlpha->setSliderPosition(0);
    EXPECT_EQ(SampleBack(), QColor(255, 255, 255));
    EXPECT_EQ(SampleText(), QColor(0, 0, 0));
    EXPECT_EQ(SettingsFileText(), before) << "nothing is stored while the thumb moves";
    EXPECT_EQ(mainWindow.emulatorRedraws, 0);

    page.sldAlpha->setSliderPosition(128);
    page.sldAlpha->setSliderDown(false);
    EXPECT_EQ(StoredSetting(QStringLiteral("AlphaLevel")), QStringLiteral("128"));
    EXPECT_EQ(mainWindow.emulatorRedraws, 1);
    EXPECT_EQ(SampleBack(), QColor(127, 255, 127));
}

TEST_F(EmulatorPageTest, AChosenColourIsStoredAndTheEmulatorWindowRedrawsEitherWay)
{
    Settings().Color = 0x00FF00;
    OptionsEmulatorPage& page = Page();
    QList<int32_t> offered;
    std::optional<int32_t> answer = 0x0000FF;
    page.ChooseColor = [&](QWidget* owner, int32_t initial) {
        EXPECT_EQ(owner, window.get());
        offered.append(initial);
        return answer;
    };
    page.sldAlpha->setValue(255);
    mainWindow.emulatorRedraws = 0;

    QTest::mouseClick(page.picColor, Qt::LeftButton, {}, page.lblSelect->geometry().center());
    EXPECT_EQ(StoredSetting(QStringLiteral("Color")), QStringLiteral("255"));
    EXPECT_EQ(SampleBack(), QColor(255, 0, 0));
    EXPECT_EQ(mainWindow.emulatorRedraws, 1);

    answer.reset();
    QTest::mouseClick(page.picColor, Qt::LeftButton);
    EXPECT_EQ(Settings().Color(), 0x0000FF) << "a cancelled choice keeps the colour";
    EXPECT_EQ(mainWindow.emulatorRedraws, 2);
    EXPECT_EQ(offered, QList<int32_t>({0x00FF00, 0x0000FF}));
}

TEST_F(EmulatorPageTest, RestoringDefaultsResetsThePrinterButNotTheWindowsChoices)
{
    OptionsEmulatorPage& page = Page();
    Validate(page.txtFreeRam, QStringLiteral("40000"));
    Validate(page.txtFreeFont, QStringLiteral("50000"));
    Validate(page.txtFreeLogo, QStringLiteral("60000"));
    Validate(page.txtHWTag, QStringLiteral("tagMODEL:BENCH;"));
    emit page.cmbSenseWidth->activated(0);
    page.cmbSenseWidth->setCurrentIndex(0);
    Validate(page.txtRetainCount, QStringLiteral("9"));
    page.chkShowProgress->setChecked(false);
    page.chkDrawBox->setChecked(false);
    page.sldAlpha->setValue(10);
    QFile state(clsEmulator::StateFilePath());
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write("saved printer state");
    state.close();

    answers = {platform::vbNo};
    const QString declined = SettingsFileText();
    page.btnDefault->click();
    EXPECT_EQ(SettingsFileText(), declined);
    EXPECT_TRUE(QFile::exists(clsEmulator::StateFilePath()));

    answers = {platform::vbYes};
    asked.clear();
    page.btnDefault->click();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked[0].text, QStringLiteral("This will destroy the current printer configuration and restore the "
                                            "defaults for all printer options. Are you sure you want to do this?"));
    EXPECT_EQ(asked[0].buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_FALSE(QFile::exists(clsEmulator::StateFilePath())) << "the saved state is gone";
    const struct {
        QLineEdit* box;
        const char* key;
        QString value;
    } resets[] = {
        {page.txtFreeRam, "FreeRam", QStringLiteral("111847")},
        {page.txtFreeFont, "FreeFont", QStringLiteral("130944")},
        {page.txtFreeLogo, "FreeLogo", QStringLiteral("130816")},
        {page.txtHWTag, "HardwareTag", kDefaultTag},
    };
    for (const auto& reset : resets) {
        EXPECT_EQ(reset.box->text(), reset.value) << reset.key;
        EXPECT_EQ(StoredSetting(QLatin1String(reset.key)), reset.value) << reset.key;
    }
    EXPECT_EQ(mainWindow.Emulator().MaxRAM(), 111847);
    EXPECT_EQ(mainWindow.Emulator().HardwareTag(), kDefaultTag);
    EXPECT_EQ(mainWindow.Emulator().SensedWidth(), 72);
    EXPECT_EQ(page.cmbSenseWidth->currentText(), QStringLiteral("Wide (72mm)"));
    EXPECT_EQ(StoredSetting(QStringLiteral("SensedWidth")), QStringLiteral("72"));
    EXPECT_EQ(StoredSetting(QStringLiteral("PrintsRetained")), QStringLiteral("9"));
    EXPECT_EQ(StoredSetting(QStringLiteral("ShowProgress")), QStringLiteral("False"));
    EXPECT_EQ(StoredSetting(QStringLiteral("DrawBox")), QStringLiteral("False"));
    EXPECT_EQ(StoredSetting(QStringLiteral("AlphaLevel")), QStringLiteral("10"));
}

TEST_F(EmulatorPageTest, ThePageFollowsTheTransmitPortChosenWhileTheWindowIsOpen)
{
    frmOptions& options = Open(frmOptions::TabPortSetup);
    QComboBox* ports = options.portSetupPage->cboTransmit;
    const auto choose = [ports](const QString& entry) {
        const int index = ports->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        ports->setCurrentIndex(index);
        emit ports->activated(index);
    };
    choose(PortSetupChoices::kNoneEntry);
    EXPECT_FALSE(options.SSTab1->isTabEnabled(frmOptions::TabEmulator));
    choose(clsCommuncation::kEmulationMode);
    EXPECT_TRUE(options.SSTab1->isTabEnabled(frmOptions::TabEmulator)) << "no reopening needed";
}

} // namespace
