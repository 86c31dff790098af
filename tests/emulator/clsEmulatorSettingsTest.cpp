#include "emulator/clsEmulatorSettings.h"
#include "support/SettingsObjectTests.h"

namespace qvtest {

template <> struct SettingsUnderTest<clsEmulatorSettings> {
    static constexpr const char* branch = "emulatorsettings";

    static std::vector<SettingRow> Rows()
    {
        return {
            {"SensedWidth", "72", "104"},
            {"FreeLogo", "130816", "65536"},
            {"FreeFont", "130944", "0"},
            {"FreeRam", "111847", "2000000"},
            {"HardwareTag", "tagMODEL:MRX 4730;HWT:558201D;PCA:558201-H;", "tagMODEL:TEST;"},
            {"ShowProgress", "True", "False"},
            {"SelectedProfile", "MRX 4730 Kiosk Printer", "Other Printer"},
            {"ProgressHeight", "1500", "2400"},
            {"AlphaLevel", "64", "255"},
            {"Color", "65280", "255"},
            {"DrawBox", "True", "False"},
            {"PrintsRetained", "5", "12"},
        };
    }

    static std::vector<UnconvertibleText> Unconvertible()
    {
        return {
            {"Color", "green"},
            {"AlphaLevel", "256"}, // beyond a byte
            {"DrawBox", "perhaps"},
            {"PrintsRetained", "many"},
        };
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Emulator, SettingsObjectTest, clsEmulatorSettings);

using EmulatorSettings = SettingsObjectTest<clsEmulatorSettings>;

TEST_F(EmulatorSettings, PrintsRetainedIsHeldTo1To99WhenLoadedWithoutStoring)
{
    settings.LoadAllSettings(); // what follows is a reload after start-up, with storing on
    const struct {
        const char* stored;
        int32_t loaded;
    } cases[] = {{"-3", 1}, {"0", 1}, {"1", 1}, {"99", 99}, {"100", 99}, {"250", 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        branch.Put("PrintsRetained", c.stored);

        settings.LoadAllSettings();

        EXPECT_EQ(settings.PrintsRetained(), c.loaded);
        EXPECT_FALSE(QFileInfo::exists(branch.FileName()));
    }
}

TEST_F(EmulatorSettings, WrittenPrintsRetainedIsStoredAsGivenUntilTheNextLoad)
{
    settings.LoadAllSettings();

    settings.PrintsRetained = 250;
    EXPECT_EQ(branch.TextInFile("PrintsRetained"), "250");
    EXPECT_EQ(settings.PrintsRetained(), 250);

    settings.LoadAllSettings();
    EXPECT_EQ(settings.PrintsRetained(), 99);
}

} // namespace qvtest
