#pragma once
// The tests every settings object passes: its keys, load order and defaults,
// stored values read back, and the default in place of a text that does not
// convert. A test file describes its class by specialising SettingsUnderTest
// and instantiates the suite once:
//   INSTANTIATE_TYPED_TEST_SUITE_P(Emulator, SettingsObjectTest, clsEmulatorSettings);

#include "SettingsBranch.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <vector>

namespace qvtest {

struct SettingRow {
    const char* key;
    QString defaultText;
    QString storedText; // a value other than the default, as the file holds it
};

struct UnconvertibleText {
    const char* key;
    QString stored;
};

// Specialised for each settings class with:
//   static constexpr const char* branch;                        // "emulatorsettings"
//   static std::vector<SettingRow> Rows();                       // every key, in loading order
//   static std::vector<UnconvertibleText> Unconvertible();
template <typename Settings> struct SettingsUnderTest;

template <typename Settings> class SettingsObjectTest : public ::testing::Test {
protected:
    using Case = SettingsUnderTest<Settings>;

    SettingsObjectTest() { branch.Bind(settings); }

    SettingsBranch branch{Case::branch};
    Settings settings;
};

TYPED_TEST_SUITE_P(SettingsObjectTest);

TYPED_TEST_P(SettingsObjectTest, EmptyBranchGivesEveryDefaultAndWritesNothing)
{
    this->settings.LoadAllSettings();

    const std::vector<SettingRow> rows = TestFixture::Case::Rows();
    const auto& fields = this->settings.Fields();
    ASSERT_EQ(fields.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(fields[i]->Key(), QString::fromLatin1(rows[i].key));
        EXPECT_EQ(ValueText(*fields[i]), rows[i].defaultText);
    }
    EXPECT_FALSE(QFileInfo::exists(this->branch.FileName()));
}

TYPED_TEST_P(SettingsObjectTest, StoredValuesAreReadBack)
{
    const std::vector<SettingRow> rows = TestFixture::Case::Rows();
    for (const SettingRow& row : rows)
        this->branch.Put(row.key, row.storedText);

    this->settings.LoadAllSettings();

    for (const SettingRow& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(ValueText(FieldByKey(this->settings, row.key)), row.storedText);
    }
}

TYPED_TEST_P(SettingsObjectTest, TextThatDoesNotConvertGivesTheDefault)
{
    const std::vector<UnconvertibleText> cases = TestFixture::Case::Unconvertible();
    for (const UnconvertibleText& c : cases)
        this->branch.Put(c.key, c.stored);

    this->settings.LoadAllSettings();

    for (const UnconvertibleText& c : cases) {
        SCOPED_TRACE(c.key);
        const SettingField& field = FieldByKey(this->settings, c.key);
        EXPECT_EQ(ValueText(field), field.DefaultText());
    }
}

REGISTER_TYPED_TEST_SUITE_P(SettingsObjectTest, EmptyBranchGivesEveryDefaultAndWritesNothing, StoredValuesAreReadBack,
                            TextThatDoesNotConvertGivesTheDefault);

} // namespace qvtest
