// The parameter profile text read into its records, and broken profiles refused
// whole.

#include "status/ParameterProfile.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString Lines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

// Every kind of key and block, in mixed case and with blanks around it.
const QStringList kModelProfile = {
    QStringLiteral("[Printer Number]"),
    QStringLiteral("  4711  "),
    QStringLiteral("[NAME]"),
    QStringLiteral("Model X"),
    QStringLiteral("[options]"),
    QStringLiteral("OPTIONMODE: Plain"),
    QStringLiteral("something: else"),
    QStringLiteral("  optionmode : mrxmascii"),
    QStringLiteral("[END OPTIONS]"),
    QStringLiteral("   [parameters start]  "),
    QStringLiteral("PARAMETER: 1"),
    QStringLiteral(" name : Paper width"),
    QStringLiteral("DESCRIPTION: Width: in dots, A:B"),
    QStringLiteral(""),
    QStringLiteral("DEFAULT: list"),
    QStringLiteral("SYSTEMCHANGE: 0"),
    QStringLiteral("TWOBYTE: yes"),
    QStringLiteral("[VALUE]"),
    QStringLiteral("VALID: 0-5,10,20-30"),
    QStringLiteral("UNITS: 2"),
    QStringLiteral("mm"),
    QStringLiteral("8"),
    QStringLiteral("inch"),
    QStringLiteral("203.2"),
    QStringLiteral("[VALUE END]"),
    QStringLiteral("[LIST]"),
    QStringLiteral("COUNT: 2"),
    QStringLiteral("07"),
    QStringLiteral("Seven"),
    QStringLiteral("&H10"),
    QStringLiteral("  Sixteen  "),
    QStringLiteral("[LIST END]"),
    QStringLiteral("PARAMETER: 2"),
    QStringLiteral("FOURBYTE"),
    QStringLiteral("NOSET"),
    QStringLiteral("SIGNEDBYTE"),
    QStringLiteral("DEFAULT: Binary"),
    QStringLiteral("[LIST]"),
    QStringLiteral("COUNT: 1"),
    QStringLiteral("3"),
    QStringLiteral("Three"),
    QStringLiteral("[LIST END]"),
    QStringLiteral("[BINARY]"),
    QStringLiteral("COUNT: 2"),
    QStringLiteral("7"),
    QStringLiteral("Top bit"),
    QStringLiteral("0"),
    QStringLiteral("Low bit"),
    QStringLiteral("[BINARY END]"),
    QStringLiteral("[VALUE]"),
    QStringLiteral("VALID: #10-#1"),
    QStringLiteral("HIGHPARM: 9"),
    QStringLiteral("[VALUE END]"),
    QStringLiteral("NAME: Flags"),
    QStringLiteral("PARAMETER: 20"),
    QStringLiteral("DEFAULT: sideways"),
    QStringLiteral("[16VALUE]"),
    QStringLiteral("VALID: *"),
    QStringLiteral("HIGHPARM: 20"),
    QStringLiteral("LOWPARM: &O25"),
    QStringLiteral("[16VALUE END]"),
    QStringLiteral("NAME: Length high"),
    QStringLiteral("SYSTEMCHANGE: 3"),
    QStringLiteral("PARAMETER: 1"),
    QStringLiteral("NAME: Paper width again"),
    QStringLiteral("[PARAMETERS END]"),
    QStringLiteral("[SETS]"),
    QStringLiteral("SETCOUNT: 2"),
    QStringLiteral("[SET START]"),
    QStringLiteral("DESCRIPTION: Factory"),
    QStringLiteral("COUNT: 3"),
    QStringLiteral("1=80"),
    QStringLiteral("20 = -5"),
    QStringLiteral("2=70000"),
    QStringLiteral("[SET END]"),
    QStringLiteral("[SET START]"),
    QStringLiteral("DESCRIPTION: Empty"),
    QStringLiteral("[SET END]"),
    QStringLiteral("[SETS END]"),
    QStringLiteral("[END]"),
    QStringLiteral("[NAME]"),
    QStringLiteral("Not read"),
};

} // namespace

TEST(ParameterProfileTest, AProfileFillsEveryRecordAndTheLists)
{
    ParameterProfile profile;
    ASSERT_EQ(profile.Parse(Lines(kModelProfile)), std::nullopt);
    EXPECT_EQ(profile.PrinterNumber, QStringLiteral("4711"));
    EXPECT_EQ(profile.ProfileName, QStringLiteral("Model X"));
    EXPECT_TRUE(profile.MRXMAsciiMode);
    EXPECT_FALSE(profile.PVSSeriesMode);
    EXPECT_EQ(profile.SystemChangeParameters, (std::array<int32_t, 4>{1, 0, 0, 20}));

    ASSERT_EQ(profile.List.size(), 4);
    const QStringList texts = {profile.List[0].Text(), profile.List[1].Text(), profile.List[2].Text(),
                               profile.List[3].Text()};
    EXPECT_EQ(texts, (QStringList{QStringLiteral("001\tPaper width"), QStringLiteral("002\tFlags"),
                                  QStringLiteral("020\tLength high"), QStringLiteral("001\tPaper width again")}));

    const ParameterDefinition& width = profile.Parameters[1];
    EXPECT_TRUE(width.Defined);
    EXPECT_EQ(width.Name, QStringLiteral("Paper width again")) << "a number named twice collects both";
    EXPECT_EQ(width.Description, QStringLiteral("Width: in dots, A:B"));
    EXPECT_EQ(width.ViewTab, 1);
    EXPECT_TRUE(width.IsTwoByte);
    EXPECT_FALSE(width.IsFourByte);
    EXPECT_EQ(width.ValidRange, QStringLiteral("0..5,10,20..30"));
    EXPECT_TRUE(width.HasUnits);
    EXPECT_EQ(width.Units.size(), 1) << "the second PARAMETER line starts its units afresh";
    EXPECT_TRUE(width.IsList);
    EXPECT_EQ(width.ListValues, (QStringList{QString(), QStringLiteral("7"), QStringLiteral("16")}));
    EXPECT_EQ(width.ListTexts, (QStringList{QString(), QStringLiteral("Seven"), QStringLiteral("Sixteen")}));

    const ParameterDefinition& flags = profile.Parameters[2];
    EXPECT_TRUE(flags.IsFourByte && flags.NoSet && flags.IsSignedByte && flags.IsBinary && flags.IsList);
    EXPECT_EQ(flags.ViewTab, 2);
    EXPECT_EQ(flags.ListValues, (QStringList{QString(), QStringLiteral("3")}));
    EXPECT_EQ(flags.ListTexts, (QStringList{QString(), QString(), QString()})) << "the bit block empties the list";
    EXPECT_EQ(flags.BitNames[7], QStringLiteral("Top bit"));
    EXPECT_EQ(flags.BitNames[0], QStringLiteral("Low bit"));
    EXPECT_TRUE(flags.BitNames[1].isEmpty());
    EXPECT_EQ(flags.ValidRange, QStringLiteral("-10..-1"));
    EXPECT_EQ(flags.HighParm, 0) << "HIGHPARM counts only in a 16-bit block";
    EXPECT_FALSE(flags.Is16Bit);

    const ParameterDefinition& high = profile.Parameters[20];
    EXPECT_TRUE(high.Is16Bit);
    EXPECT_EQ(high.ViewTab, -1);
    EXPECT_EQ(high.ValidRange, QStringLiteral("*"));
    EXPECT_EQ(high.HighParm, 20);
    EXPECT_EQ(high.LowParm, 21);
    EXPECT_FALSE(profile.Parameters[21].Defined);
    EXPECT_FALSE(profile.Listed(21));
    EXPECT_TRUE(profile.Listed(20));

    ASSERT_EQ(profile.Sets.size(), 2);
    const SetDefinition& factory = profile.Sets[0];
    EXPECT_EQ(factory.Description, QStringLiteral("Factory"));
    EXPECT_TRUE(factory.Used[1] && factory.Used[20] && factory.Used[2]);
    EXPECT_FALSE(factory.Used[0]);
    EXPECT_EQ(factory.Value[1], 80);
    EXPECT_EQ(factory.Value[20], -5);
    EXPECT_EQ(factory.Value[2], 70000) << "a wide value survives in a set";
    EXPECT_EQ(profile.Sets[1].Description, QStringLiteral("Empty"));
    EXPECT_EQ(std::count(profile.Sets[1].Used.cbegin(), profile.Sets[1].Used.cend(), true), 0);
}

TEST(ParameterProfileTest, UnitsNumbersAndDataLinesReadLeniently)
{
    ParameterProfile profile;
    ASSERT_EQ(profile.Parse(Lines({
                  QStringLiteral("[PARAMETERS START]"),
                  QStringLiteral("PARAMETER: 2.5"),
                  QStringLiteral("[VALUE]"),
                  QStringLiteral("UNITS: 2"),
                  QStringLiteral("mm"),
                  QStringLiteral("8 dots"),
                  QStringLiteral(""),
                  QStringLiteral("&HA"),
                  QStringLiteral("[VALUE END]"),
                  QStringLiteral("[LIST]"),
                  QStringLiteral("COUNT: 2"),
                  QStringLiteral(""),
                  QStringLiteral(""),
                  QStringLiteral("1.5"),
                  QStringLiteral("One and a half"),
                  QStringLiteral("[LIST END]"),
                  QStringLiteral("PARAMETER: 3.5"),
                  QStringLiteral("OPTIONMODE: PVSSERIES"),
                  QStringLiteral("[PARAMETERS END]"),
              })),
              std::nullopt);
    ASSERT_EQ(profile.List.size(), 2);
    EXPECT_EQ(profile.List[0].Number, 2) << "halves round to the even neighbour";
    EXPECT_EQ(profile.List[1].Number, 4);
    EXPECT_FALSE(profile.PVSSeriesMode) << "an option outside its block is skipped";
    const ParameterDefinition& parameter = profile.Parameters[2];
    ASSERT_EQ(parameter.Units.size(), 3);
    EXPECT_EQ(parameter.Units[1].UnitName, QStringLiteral("mm"));
    EXPECT_EQ(parameter.Units[1].Factor, 8.0);
    EXPECT_TRUE(parameter.Units[2].UnitName.isEmpty()) << "a blank data line is data";
    EXPECT_EQ(parameter.Units[2].Factor, 10.0);
    EXPECT_EQ(parameter.ListValues, (QStringList{QString(), QStringLiteral("0"), QStringLiteral("1.5")}));
    EXPECT_EQ(parameter.ListTexts, (QStringList{QString(), QString(), QStringLiteral("One and a half")}));
    EXPECT_TRUE(profile.Sets.isEmpty());
}

TEST(ParameterProfileTest, BothOptionsMayStandAndAProfileMayEndWithoutItsEndMarker)
{
    ParameterProfile profile;
    ASSERT_EQ(profile.Parse(Lines({QStringLiteral("[OPTIONS]"), QStringLiteral("OPTIONMODE: PVSSeries"),
                                   QStringLiteral("OPTIONMODE:MRXMASCII"), QStringLiteral("[END OPTIONS]")})),
              std::nullopt);
    EXPECT_TRUE(profile.PVSSeriesMode && profile.MRXMAsciiMode);
    EXPECT_TRUE(profile.List.isEmpty());
    ASSERT_EQ(profile.Parse(QString()), std::nullopt);
    EXPECT_FALSE(profile.PVSSeriesMode || profile.MRXMAsciiMode) << "each parse starts from nothing";
}

TEST(ParameterProfileTest, ABrokenProfileIsRefusedWholeWithItsLineAndRule)
{
    struct Case {
        QStringList lines;
        const char* message;
    };
    const QString start = QStringLiteral("[PARAMETERS START]");
    const QString end = QStringLiteral("[PARAMETERS END]");
    const QString first = QStringLiteral("PARAMETER: 1");
    const Case cases[] = {
        {{start, QStringLiteral("PARAMETER: 256"), end}, "Line 2: the parameter number is not one of 0 to 255."},
        {{start, QStringLiteral("PARAMETER: -1"), end}, "Line 2: the parameter number is not one of 0 to 255."},
        {{start, QStringLiteral("PARAMETER: 1e30"), end}, "Line 2: the parameter number is not one of 0 to 255."},
        {{start, QStringLiteral("NAME: orphan"), first, end}, "Line 2: the key stands before any PARAMETER line."},
        {{start, first, QStringLiteral("SYSTEMCHANGE: 4"), end},
         "Line 3: the system change kind is not one of 0 to 3."},
        {{start, first, QStringLiteral("[16VALUE]"), QStringLiteral("LOWPARM: 300"), QStringLiteral("[16VALUE END]"),
          end},
         "Line 4: the parameter number is not one of 0 to 255."},
        {{start, first, QStringLiteral("[BINARY]"), QStringLiteral("COUNT: 1"), QStringLiteral("8"),
          QStringLiteral("Bit"), QStringLiteral("[BINARY END]"), end},
         "Line 5: the bit number is not one of 0 to 7."},
        {{start, first, QStringLiteral("[LIST]"), QStringLiteral("COUNT: 2000000000"), QStringLiteral("[LIST END]"),
          end},
         "Line 4: the text ends before the data lines that the count announces."},
        {{start, first, QStringLiteral("[LIST]"), QStringLiteral("COUNT: -1"), QStringLiteral("[LIST END]"), end},
         "Line 4: the count is not one of 0 to 2147483647."},
        {{start, first, QStringLiteral("[VALUE]"), QStringLiteral("UNITS: 1"), QStringLiteral("mm"),
          QStringLiteral("0"), QStringLiteral("[VALUE END]"), end},
         "Line 6: the unit's factor is no number other than 0."},
        {{start, first, QStringLiteral("[VALUE]"), QStringLiteral("VALID: 1-2")},
         "Line 4: the text ends before [VALUE END]."},
        {{start, first, QStringLiteral("NAME: x")}, "Line 3: the text ends before [PARAMETERS END]."},
        {{QStringLiteral("[NAME]")}, "Line 1: the text ends where a data line is expected."},
        {{QStringLiteral("[SETS]"), QStringLiteral("[SET START]"), QStringLiteral("[SET END]"),
          QStringLiteral("[SETS END]")},
         "Line 2: more sets follow than a SETCOUNT before them announces."},
        {{QStringLiteral("[SETS]"), QStringLiteral("SETCOUNT: 1"), QStringLiteral("[SET START]"),
          QStringLiteral("[SET END]"), QStringLiteral("[SET START]"), QStringLiteral("[SET END]"),
          QStringLiteral("[SETS END]")},
         "Line 5: more sets follow than a SETCOUNT before them announces."},
        {{QStringLiteral("[SETS]"), QStringLiteral("SETCOUNT: 1"), QStringLiteral("[SET START]"),
          QStringLiteral("COUNT: 1"), QStringLiteral("256=1"), QStringLiteral("[SET END]"),
          QStringLiteral("[SETS END]")},
         "Line 5: the parameter number is not one of 0 to 255."},
        {{QStringLiteral("[SETS]"), QStringLiteral("SETCOUNT: 1"), QStringLiteral("[SET START]"),
          QStringLiteral("COUNT: 1"), QStringLiteral("5=3000000000"), QStringLiteral("[SET END]"),
          QStringLiteral("[SETS END]")},
         "Line 5: the set value does not fit in 32 bits."},
        {{QStringLiteral("[OPTIONS]"), QStringLiteral("OPTIONMODE: PVSSERIES")},
         "Line 2: the text ends before [END OPTIONS]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ParameterProfile profile;
        ASSERT_EQ(profile.Parse(Lines(kModelProfile)), std::nullopt);
        const auto refused = profile.Parse(Lines(c.lines));
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(*refused, QStringLiteral("The parameter profile of this printer cannot be used. ") +
                                QString::fromLatin1(c.message));
        EXPECT_EQ(profile.ProfileName, QStringLiteral("Model X")) << "a refused profile changes nothing";
        EXPECT_EQ(profile.List.size(), 4);
    }
}
