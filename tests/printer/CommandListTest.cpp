#include "printer/GenericPrinterProfile.h"
#include "printer/colCommands.h"

#include "support/CoreFixture.h"

#include <gtest/gtest.h>

namespace {

QStringList Names(const colCommands& commands)
{
    QStringList names;
    for (const auto& command : commands)
        names.append(command->DisplayName);
    return names;
}

class CommandListTest : public CoreFixture {};

TEST_F(CommandListTest, VersionLineIsSkippedAndTheEmptyLastLineEndsTheList)
{
    const auto commands = BuildCommandCollection(QStringLiteral("[VERSION]\r\n3\r\nA\tB\t\tX\r\n"));
    ASSERT_EQ(commands->Count(), 1);
    const auto a = commands->Item(1);
    EXPECT_EQ(a->DisplayName, "A");
    EXPECT_EQ(a->Category, "B");
    EXPECT_EQ(a->Description, "");
    EXPECT_EQ(a->Command, "X");
    EXPECT_EQ(commands->Item(QStringLiteral("A")), a);
    EXPECT_TRUE(shownRecords.isEmpty());
}

TEST_F(CommandListTest, LinesWithoutAPartAreSkippedAndShortLinesEndTheWalk)
{
    const auto commands =
        BuildCommandCollection(QStringLiteral("One\tCat\tDesc\t<A>\r\n"
                                              "NoCategory\t\tDesc\t<B>\r\n"
                                              "\"\"Quoted\"\"\t\"Cat\"\t\"Say \"\"hi\"\"\"\t\"<C>\"\tignored\r\n"
                                              "[version]\r\n"
                                              "Two\tCat\tDesc\t<D>\r\n"
                                              "OnlyQuotes\tCat\tDesc\t\"\"\"\r\n"
                                              "Three\tCat\tDesc\r\n"
                                              "Never\tCat\tDesc\t<E>\r\n"));
    EXPECT_EQ(Names(*commands), QStringList({QStringLiteral("One"), QStringLiteral("Quoted")}));
    EXPECT_EQ(commands->Item(2)->Description, "Say \"\"hi");
    EXPECT_EQ(commands->Item(2)->Command, "<C>");

    EXPECT_EQ(BuildCommandCollection(QStringLiteral("[VERSION]\r\n1"))->Count(), 0);
    EXPECT_EQ(BuildCommandCollection(QString())->Count(), 0);
}

TEST_F(CommandListTest, ADuplicateDisplayNameIsReportedAndRefused)
{
    colCommands direct;
    direct.Add(QStringLiteral("Same"), QStringLiteral("Cat"), {}, QStringLiteral("<A>"));
    EXPECT_EQ(direct.Add(QStringLiteral("same"), QStringLiteral("Cat"), {}, QStringLiteral("<B>")), nullptr);
    ASSERT_EQ(shownRecords.size(), 1);
    EXPECT_TRUE(shownRecords.front().contains(QStringLiteral("colCommands:Add"))) << shownRecords.front().toStdString();
}

TEST_F(CommandListTest, ARepeatedNameInTheTextKeepsTheFirstCommandAndIsNamedWithoutAnError)
{
    QStringList repeated;
    const auto commands = BuildCommandCollection(
        QStringLiteral("Same\tCat\t\t<A>\r\nsame\tCat\t\t<B>\r\nOther\tCat\t\t<C>\r\nSAME\tCat\t\t<D>\r\n"), &repeated);
    EXPECT_EQ(Names(*commands), QStringList({QStringLiteral("Same"), QStringLiteral("Other")}));
    EXPECT_EQ(commands->Item(QStringLiteral("SAME"))->Command, "<A>");
    EXPECT_EQ(repeated, QStringList({QStringLiteral("same"), QStringLiteral("SAME")}));
    EXPECT_TRUE(shownRecords.isEmpty());
}

TEST_F(CommandListTest, ItemsAreFoundAndRemovedByIndexOrKey)
{
    colCommands commands;
    commands.Add(QStringLiteral("A"), QStringLiteral("C"), {}, QStringLiteral("a"));
    commands.Add(QString(), QStringLiteral("C"), {}, QStringLiteral("unkeyed"));
    commands.Add(QStringLiteral("B"), QStringLiteral("C"), {}, QStringLiteral("b"));
    EXPECT_EQ(commands.Item(0), nullptr);
    EXPECT_EQ(commands.Item(4), nullptr);
    EXPECT_EQ(commands.Item(QString()), nullptr);
    EXPECT_EQ(commands.Item(2)->Command, "unkeyed");
    commands.Remove(QStringLiteral("a"));
    commands.Remove(QStringLiteral("missing"));
    commands.Remove(9);
    EXPECT_EQ(commands.Count(), 2);
    commands.Remove(1);
    EXPECT_EQ(Names(commands), QStringList({QStringLiteral("B")}));
}

TEST_F(CommandListTest, TheGenericProfileGivesItsTwelveCommandsUnderEditorCommands)
{
    const auto commands = BuildCommandCollection(GenericPrinterProfile::Commands());
    ASSERT_EQ(commands->Count(), 12);
    EXPECT_EQ(commands->Item(1)->DisplayName, "Insert Comment");
    EXPECT_EQ(commands->Item(12)->DisplayName, "Send String of Characters");
    EXPECT_EQ(commands->Item(QStringLiteral("Send Hex Sequence"))->Command, QStringLiteral("<SEQ n1\u2026nx>"));
    for (const auto& command : *commands)
        EXPECT_EQ(command->Category, "Editor Commands") << command->DisplayName.toStdString();
    EXPECT_TRUE(shownRecords.isEmpty());
}

} // namespace
