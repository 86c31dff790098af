// The parameter commands written into a script: exact text in binary and in
// text mode, and values that do not fit their command refused.

#include "status/ParameterCommands.h"

#include <gtest/gtest.h>

using ParameterCommands::InsertAll;
using ParameterCommands::InsertForm;
using ParameterCommands::InsertOne;

namespace {

class ParameterCommandsTest : public ::testing::Test {
protected:
    ParameterCommandsTest()
    {
        List({{3, "Speed"}, {12, "Timeout"}});
        profile.Parameters[12].IsTwoByte = true;
        values[3] = 5;
        values[12] = 600;
    }
    void List(std::initializer_list<std::pair<int32_t, const char*>> entries)
    {
        profile.List.clear();
        for (const auto& [number, name] : entries) {
            profile.Parameters[size_t(number)].Name = QString::fromLatin1(name);
            profile.List.append({number, QString::fromLatin1(name)});
        }
    }
    QString Text(const ParameterCommands::ScriptText& script)
    {
        EXPECT_FALSE(script.Refused) << script.Refused->toStdString();
        return script.Text;
    }

    ParameterProfile profile;
    ParameterValueTable values{};
};

TEST_F(ParameterCommandsTest, BinaryCommandsCarryTheNumberToTheWidestDigitsAndTheValueInItsWidth)
{
    EXPECT_EQ(Text(InsertOne(profile, values, 12)), QStringLiteral("<ESC>&P<12><600 2><* Timeout>\n"));
    EXPECT_EQ(Text(InsertOne(profile, values, 3)), QStringLiteral("<ESC>&P<03><005><* Speed>\n"));
    EXPECT_EQ(Text(InsertAll(profile, values, InsertForm::WithoutNames)),
              QStringLiteral("<ESC>&P<03><005><* Speed>\n<ESC>&P<12><600 2><* Timeout>\n"));
    EXPECT_EQ(Text(InsertAll(profile, values, InsertForm::WithNames)),
              QStringLiteral("<ESC>&P<03><005>\t<* Speed>\n<ESC>&P<12><600 2>\t<* Timeout>\n"));
    values[12] = 60;
    EXPECT_EQ(Text(InsertAll(profile, values, InsertForm::SingleSet)),
              QStringLiteral("<ESC>&P<0><3><12><5><0><0><0><0><0><0><0><0><60>"));

    profile.Parameters[12].IsTwoByte = false;
    profile.Parameters[12].IsFourByte = true;
    values[12] = -1;
    EXPECT_EQ(Text(InsertOne(profile, values, 12)), QStringLiteral("<ESC>&P<12><-1 4><* Timeout>\n"));
    values[12] = 1.5;
    profile.Parameters[12].NoSet = true;
    EXPECT_EQ(Text(InsertAll(profile, values, InsertForm::WithoutNames)), QStringLiteral("<ESC>&P<03><005><* Speed>\n"))
        << "a parameter that cannot be set has no command";
}

TEST_F(ParameterCommandsTest, TextModeWritesTheTextCommandsAndTheBlockStaysBinary)
{
    profile.MRXMAsciiMode = true;
    profile.Parameters[12].NoSet = true;
    EXPECT_EQ(Text(InsertOne(profile, values, 12)), QStringLiteral("!C<CR><LF>!H P 12 600<CR><LF><* Timeout>\n"));
    EXPECT_EQ(Text(InsertAll(profile, values, InsertForm::WithoutNames)),
              QStringLiteral("!C<CR><LF>\n!H P 3 5<CR><LF>\n!H P 12 600<CR><LF>\n"));
    EXPECT_EQ(Text(InsertAll(profile, values, InsertForm::WithNames)),
              QStringLiteral("!C<CR><LF>\n!H P 3 5<CR><LF><* Speed>\n!H P 12 600<CR><LF><* Timeout>\n"));
    values[12] = 9;
    EXPECT_EQ(Text(InsertAll(profile, values, InsertForm::SingleSet)),
              QStringLiteral("<ESC>&P<0><3><12><5><0><0><0><0><0><0><0><0><9>"));
}

TEST_F(ParameterCommandsTest, NegativeOneByteValuesAreTheirByteAndValuesBeyondTheWidthAreRefused)
{
    struct Case {
        int32_t number;
        double value;
        const char* one;
    };
    for (const Case& c :
         {Case{3, -1, "<ESC>&P<03><255><* Speed>\n"}, Case{3, -128, "<ESC>&P<03><128><* Speed>\n"},
          Case{3, 255, "<ESC>&P<03><255><* Speed>\n"}, Case{3, 2.5, "<ESC>&P<03><002><* Speed>\n"},
          Case{3, -129, nullptr}, Case{3, 256, nullptr}, Case{12, 65535, "<ESC>&P<12><65535 2><* Timeout>\n"},
          Case{12, 65536, nullptr}, Case{12, -1, nullptr}}) {
        values[size_t(c.number)] = c.value;
        const auto one = InsertOne(profile, values, c.number);
        const auto all = InsertAll(profile, values, InsertForm::WithoutNames);
        if (c.one) {
            EXPECT_EQ(Text(one), QString::fromLatin1(c.one)) << c.value;
            EXPECT_TRUE(all.Text.contains(QString::fromLatin1(c.one))) << c.value;
        } else {
            EXPECT_TRUE(one.Refused && one.Text.isEmpty()) << c.value;
            EXPECT_TRUE(all.Refused && all.Text.isEmpty()) << c.value;
        }
        values[3] = 5;
        values[12] = 600;
    }
    const auto block = InsertAll(profile, values, InsertForm::SingleSet);
    EXPECT_TRUE(block.Text.isEmpty());
    EXPECT_EQ(block.Refused, QStringLiteral("Parameter 12 (Timeout) holds 600, which does not fit in 1 byte of its "
                                            "command. Nothing was inserted."));
}

TEST_F(ParameterCommandsTest, TheListDecidesTheDigitsAndTheBlockSpanAndNamesCannotEndTheirComment)
{
    List({{0, "Zero"}});
    EXPECT_EQ(Text(InsertAll(profile, values, InsertForm::SingleSet)), QStringLiteral("<ESC>&P<0><255><0>"));
    EXPECT_EQ(Text(InsertAll(profile, values, InsertForm::WithoutNames)), QStringLiteral("<ESC>&P<0><000><* Zero>\n"));

    List({{7, "Speed <fast>"}, {120, "Far"}});
    EXPECT_EQ(Text(InsertOne(profile, values, 7)), QStringLiteral("<ESC>&P<007><000><* Speed fast>\n"));
}

} // namespace
