// Parameter set files: the exact file a save writes, the sets it reads back,
// damaged files refused whole, and the sets of the older fixed-table files.

#include "status/ParameterSetFile.h"

#include "printer/FixedParameterFiles.h"

#include <gtest/gtest.h>

namespace {

QByteArray Lines(const QStringList& lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

ParameterProfile TwoParameters()
{
    ParameterProfile profile;
    profile.PrinterNumber = QStringLiteral("4711");
    profile.ProfileName = QStringLiteral("Model X");
    profile.List = {{3, QStringLiteral("Speed")}, {12, QStringLiteral("Timeout")}};
    return profile;
}

TEST(ParameterSetFileTest, ASavedSetIsWrittenExactlyAndReadsBackEqual)
{
    const ParameterProfile profile = TwoParameters();
    ParameterValueTable values{};
    values[3] = -5;
    values[12] = 70000;
    const QByteArray file = ParameterSetFile::Write(profile, values, QStringLiteral("Shop floor"));
    const QString version = QStringLiteral("%1.%2").arg(QV_VERSION_MAJOR).arg(QV_VERSION_MINOR);
    EXPECT_EQ(file, Lines({"[Parameter Export]", "[CreatorVersion]", version, "[Printer Number]", "4711", "[Name]",
                           "Model X", "", "[Sets]", "SetCount: 1", "[Set Start]", "Description: Shop floor", "Count: 2",
                           "3=-5", "12=70000", "[Set End]", "[Sets End]", "[End]"}));

    const ParameterSetFile::ReadResult read = ParameterSetFile::Read(file);
    ASSERT_FALSE(read.Damage) << read.Damage->toStdString();
    EXPECT_TRUE(read.File.Header);
    EXPECT_EQ(read.File.PrinterNumber, QStringLiteral("4711"));
    EXPECT_EQ(read.File.PrinterName, QStringLiteral("Model X"));
    ASSERT_EQ(read.File.Sets.size(), 1);
    const SetDefinition& set = read.File.Sets[0];
    EXPECT_EQ(set.Description, QStringLiteral("Shop floor"));
    for (size_t number = 0; number < set.Used.size(); ++number) {
        EXPECT_EQ(set.Used[number], number == 3 || number == 12) << number;
        EXPECT_EQ(set.Value[number], number == 3 ? -5 : number == 12 ? 70000 : 0) << number;
    }
    EXPECT_EQ(ParameterSetFile::Check(read.File, QStringLiteral("4711")), ParameterSetFile::Verdict::Load);
    EXPECT_EQ(ParameterSetFile::Check(read.File, QStringLiteral("4712")), ParameterSetFile::Verdict::OtherPrinter);

    ParameterProfile empty = profile;
    empty.List.clear();
    const QByteArray none = ParameterSetFile::Write(empty, values, QStringLiteral("Empty"));
    EXPECT_TRUE(none.contains("Count: 0\r\n[Set End]"));
    const auto emptyRead = ParameterSetFile::Read(none);
    ASSERT_EQ(emptyRead.File.Sets.size(), 1);
    EXPECT_EQ(std::count(emptyRead.File.Sets[0].Used.begin(), emptyRead.File.Sets[0].Used.end(), true), 0);
}

TEST(ParameterSetFileTest, TheReaderTakesSectionsInAnyCaseAndSeveralSets)
{
    const auto read = ParameterSetFile::Read(Lines({
        "some preamble",
        "  [sets]  ",
        "setcount: 3",
        "",
        "[set start]",
        "description:   First  ",
        "count: 2",
        "1=&H10",
        "1=7.5",
        "[SET END]",
        "[Set Start]",
        "Count: 1",
        " 255 = -32768 ",
        "[Set End]",
        "[Set Start]",
        "[Set End]",
        "[Sets End]",
        "[Printer Number]",
        "  12  ",
        "[parameter export]",
        "[End]",
        "[Printer Number]",
        "99",
    }));
    ASSERT_FALSE(read.Damage) << read.Damage->toStdString();
    EXPECT_TRUE(read.File.Header) << "the header may stand anywhere before the end";
    EXPECT_EQ(read.File.PrinterNumber, QStringLiteral("12")) << "nothing after the end is read";
    ASSERT_EQ(read.File.Sets.size(), 3);
    EXPECT_EQ(read.File.Sets[0].Description, QStringLiteral("First"));
    EXPECT_EQ(read.File.Sets[0].Value[1], 8) << "the later value wins, halves rounded to even";
    EXPECT_EQ(read.File.Sets[1].Value[255], -32768);
    EXPECT_TRUE(read.File.Sets[1].Used[255]);
}

TEST(ParameterSetFileTest, NoHeaderNoSetsAndLineFeedOnlyFilesAreToldApart)
{
    EXPECT_EQ(
        ParameterSetFile::Check(
            ParameterSetFile::Read(Lines({"[Sets]", "SetCount: 1", "[Set Start]", "[Set End]", "[Sets End]"})).File,
            QString()),
        ParameterSetFile::Verdict::NoHeader);
    EXPECT_EQ(ParameterSetFile::Check(ParameterSetFile::Read(Lines({"[Parameter Export]", "[End]"})).File, QString()),
              ParameterSetFile::Verdict::NoSets);
    const auto lineFeeds = ParameterSetFile::Read("[Parameter Export]\n[Sets]\nSetCount: 1\n[Set Start]\n[Set End]\n");
    EXPECT_EQ(ParameterSetFile::Check(lineFeeds.File, QString()), ParameterSetFile::Verdict::NoHeader);
    const auto crOnly =
        ParameterSetFile::Read("[Parameter Export]\r[Sets]\rSetCount: 1\r[Set Start]\r[Set End]\r[Sets End]");
    EXPECT_EQ(ParameterSetFile::Check(crOnly.File, QString()), ParameterSetFile::Verdict::Load);
}

TEST(ParameterSetFileTest, ADamagedFileIsRefusedWholeWithItsLineAndRule)
{
    struct Case {
        QStringList lines;
        const char* damage;
    };
    const QStringList head = {"[Parameter Export]", "[Sets]"};
    for (const Case& c : {
             Case{head + QStringList{"[Set Start]", "[Set End]", "[Sets End]"},
                  "line 3: a set starts before the set count"},
             Case{head +
                      QStringList{"SetCount: 1", "[Set Start]", "[Set End]", "[Set Start]", "[Set End]", "[Sets End]"},
                  "line 6: there are more sets than the set count"},
             Case{head + QStringList{"SetCount: 0", "[Set Start]"}, "line 4: there are more sets than the set count"},
             Case{head + QStringList{"SetCount: 1", "[Set Start]", "Count: 1", "256=1", "[Set End]", "[Sets End]"},
                  "line 6: a parameter number lies outside 0 to 255"},
             Case{head + QStringList{"SetCount: 1", "[Set Start]", "Count: 1", "-1=1", "[Set End]", "[Sets End]"},
                  "line 6: a parameter number lies outside 0 to 255"},
             Case{head +
                      QStringList{"SetCount: 1", "[Set Start]", "Count: 1", "5=4294967296", "[Set End]", "[Sets End]"},
                  "line 6: a value does not fit in 32 bits"},
             Case{head + QStringList{"SetCount: 1", "[Set Start]", "Count: 2", "5=1", "", "[Set End]", "[Sets End]"},
                  "line 7: a value line has no \"=\""},
             Case{head + QStringList{"SetCount: 1", "[Set Start]", "Count: 99", "5=1", "[Set End]"},
                  "line 5: the file holds fewer value lines than its count"},
             Case{head + QStringList{"SetCount: 1", "[Set Start]", "Count: -1", "[Set End]", "[Sets End]"},
                  "line 5: the file holds fewer value lines than its count"},
             Case{head + QStringList{"SetCount: 1", "[Set Start]", "Description: cut"},
                  "line 5: the file ends inside its set"},
             Case{head + QStringList{"SetCount: 1"}, "line 3: the file ends inside its set section"},
         }) {
        const auto read = ParameterSetFile::Read(Lines(c.lines));
        EXPECT_EQ(read.Damage, QString::fromLatin1(c.damage)) << c.lines.join(u'|').toStdString();
        EXPECT_TRUE(read.File.Sets.isEmpty());
    }
}

TEST(ParameterSetFileTest, AnOlderFileGivesOneSetOfParametersOneTo255)
{
    FixedParameterTable::Bytes bytes{};
    FixedParameterFiles::Choices choices{};
    for (size_t number = 1; number < bytes.size(); ++number)
        bytes[number] = uint8_t(number);
    const QByteArray file = FixedParameterFiles::SettingsFile(QStringLiteral("K6800"), bytes, choices);
    const auto set = ParameterSetFile::ReadOlderFile(file);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->Description, QStringLiteral("Loaded K6800 parameter set"));
    EXPECT_FALSE(set->Used[0]);
    for (size_t number = 1; number < set->Value.size(); ++number) {
        EXPECT_TRUE(set->Used[number]);
        EXPECT_EQ(set->Value[number], int32_t(number));
    }
    for (const QByteArray& broken : {file.left(file.size() - 1), file + 'x', QByteArray("no line end")})
        EXPECT_FALSE(ParameterSetFile::ReadOlderFile(broken)) << broken.size();
}

TEST(ParameterSetFileTest, ASaveNameGetsItsExtensionOnlyWhenItHasNone)
{
    for (const auto& [chosen, used] :
         {std::pair{"/t/set", "/t/set.pra"}, std::pair{"/t/set.PRA", "/t/set.PRA"},
          std::pair{"/t/set.pra.bak", "/t/set.pra.bak"}, std::pair{"/t/set.txt", "/t/set.txt.pra"}})
        EXPECT_EQ(ParameterSetFile::WithExtension(QString::fromLatin1(chosen)), QString::fromLatin1(used));
}

} // namespace
