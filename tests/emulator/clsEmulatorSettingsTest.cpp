#include "emulator/clsEmulatorSettings.h"
#include "support/SettingsBranch.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <vector>

namespace {

struct Row {
    const char* key;
    QString defaultText;
    QString storedText; // a value other than the default, as the file holds it
};

// Every key in the order of loading.
const std::vector<Row> kRows = {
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

class EmulatorSettings : public ::testing::Test {
protected:
    EmulatorSettings() { branch.Bind(settings); }

    qvtest::SettingsBranch branch{"emulatorsettings"};
    clsEmulatorSettings settings;
};

TEST_F(EmulatorSettings, EmptyBranchGivesEveryDefaultAndWritesNothing)
{
    settings.LoadAllSettings();

    ASSERT_EQ(settings.Fields().size(), kRows.size());
    for (size_t i = 0; i < kRows.size(); ++i) {
        SCOPED_TRACE(kRows[i].key);
        EXPECT_EQ(settings.Fields()[i]->Key(), QString::fromLatin1(kRows[i].key));
        EXPECT_EQ(qvtest::ValueText(*settings.Fields()[i]), kRows[i].defaultText);
    }
    EXPECT_FALSE(QFileInfo::exists(branch.FileName()));
}

TEST_F(EmulatorSettings, StoredValuesAreReadBack)
{
    for (const Row& row : kRows)
        branch.Put(row.key, row.storedText);

    settings.LoadAllSettings();

    for (const Row& row : kRows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(qvtest::ValueText(qvtest::FieldByKey(settings, row.key)), row.storedText);
    }
}

TEST_F(EmulatorSettings, TextThatDoesNotConvertGivesTheDefault)
{
    const struct {
        const char* key;
        QString stored;
        QString loaded;
    } cases[] = {
        {"Color", "green", "65280"},
        {"AlphaLevel", "256", "64"}, // beyond a byte
        {"DrawBox", "perhaps", "True"},
        {"PrintsRetained", "many", "5"},
    };
    for (const auto& c : cases)
        branch.Put(c.key, c.stored);

    settings.LoadAllSettings();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(qvtest::ValueText(qvtest::FieldByKey(settings, c.key)), c.loaded);
    }
}

TEST(EmulatorSettingsPrintsRetained, IsHeldTo1To99WhenLoadedWithoutStoring)
{
    const struct {
        const char* stored;
        int32_t loaded;
    } cases[] = {{"-3", 1}, {"0", 1}, {"1", 1}, {"99", 99}, {"100", 99}, {"250", 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        qvtest::SettingsBranch branch("emulatorsettings");
        clsEmulatorSettings settings;
        branch.Bind(settings);
        settings.LoadAllSettings(); // a reload after start-up, with storing on
        branch.Put("PrintsRetained", c.stored);

        settings.LoadAllSettings();

        EXPECT_EQ(settings.PrintsRetained(), c.loaded);
        EXPECT_FALSE(QFileInfo::exists(branch.FileName()));
    }
}

TEST_F(EmulatorSettings, WrittenValueIsStoredAsGivenUntilTheNextLoad)
{
    settings.LoadAllSettings();

    settings.PrintsRetained = 250;
    EXPECT_EQ(branch.TextInFile("PrintsRetained"), "250");
    EXPECT_EQ(settings.PrintsRetained(), 250);

    settings.LoadAllSettings();
    EXPECT_EQ(settings.PrintsRetained(), 99);
}

} // namespace
