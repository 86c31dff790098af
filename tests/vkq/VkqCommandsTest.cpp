// The command lines, reply rules, name rule, script lines and button states of
// the VKQ window, byte for byte.

#include "vkq/VkqCommands.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace VkqCommands;

TEST(VkqCommandsTest, CommandLinesAreExact)
{
    const struct {
        QString made;
        QString expected;
    } cases[] = {
        {DoCommand(QStringLiteral("device.reset")), QStringLiteral("! U1 do \"device.reset\" \"\"\r\n")},
        {GetCommand(QStringLiteral("comm.baud")), QStringLiteral("! U1 getvar \"comm.baud\" \r\n")},
        {SetCommand(QStringLiteral("comm.baud"), QStringLiteral("19200")),
         QStringLiteral("! U1 setvar \"comm.baud\" \"19200\"\r\n")},
        {AllcvCommand(), QStringLiteral("! U1 getvar \"allcv\"\r\n")},
        {ListCommand(QStringLiteral("media.sense")), QStringLiteral("! U1 getvar \"media.sense\"\r\n")},
        // The name is taken as typed, blanks included.
        {GetCommand(QStringLiteral(" a.b ")), QStringLiteral("! U1 getvar \" a.b \" \r\n")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.made, c.expected);
}

TEST(VkqCommandsTest, RepliesAreJudgedByTheirQuotesAndTheListByItsEnd)
{
    const struct {
        const char* reply;
        bool valid;
    } replies[] = {{"\"9600\"", true}, {"\"\"", true},    {"\"", false}, {"9600", false},
                   {"\"9600", false},  {"9600\"", false}, {"", false}};
    for (const auto& r : replies)
        EXPECT_EQ(IsValidReply(QString::fromLatin1(r.reply)), r.valid) << r.reply;
    EXPECT_EQ(ReplyValue(QStringLiteral("\"bar\"")), QStringLiteral("bar"));

    EXPECT_TRUE(IsCompleteList("\r\n\"\""));
    EXPECT_TRUE(IsCompleteList("a.b : 1\r\n\"\""));
    EXPECT_FALSE(IsCompleteList("\n\"\""));
    EXPECT_FALSE(IsCompleteList("a.b : 1\r\n\"\"\r\n"));
    EXPECT_TRUE(IsUnsupportedSection("\"?\""));
    EXPECT_FALSE(IsUnsupportedSection("\"?\"\r\n"));
}

TEST(VkqCommandsTest, TheNameRuleWantsLettersThenDottedGroups)
{
    const struct {
        const char* name;
        bool valid;
    } names[] = {
        {"comm.baud", true},   {"a.b.c_2.D9", true},  {"media._x", true},     {"comm", false},
        {"9comm.baud", false}, {"_comm.baud", false}, {"comm. baud", false},  {"comm.baud.", false},
        {"comm..baud", false}, {"", false},           {"comm.baud x", false}, {"comm.ba-ud", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(IsValidVkqName(QString::fromLatin1(n.name)), n.valid) << n.name;
}

TEST(VkqCommandsTest, TextsThatWouldBreakACommandLineAreNotCarried)
{
    EXPECT_TRUE(CanCarry(QStringLiteral("a.b <x> é")));
    for (const char* text : {"a\"b", "a\rb", "a\nb", "a\tb", "\x7f"})
        EXPECT_FALSE(CanCarry(QString::fromLatin1(text))) << text;
}

TEST(VkqCommandsTest, ScriptLinesCarryTheCommandAndTheNotationOfTheLineEnd)
{
    const QString name = QStringLiteral("comm.baud");
    const QString value = QStringLiteral("19200");
    EXPECT_EQ(ScriptLine(InsertSet, name, value), QStringLiteral("! U1 setvar \"comm.baud\" \"19200\"<CR><LF>\n"));
    EXPECT_EQ(ScriptLine(InsertGet, name, value), QStringLiteral("! U1 getvar \"comm.baud\"<CR><LF>\n"));
    EXPECT_EQ(ScriptLine(InsertDo, name, value), QStringLiteral("! U1 do \"comm.baud\"<CR><LF>\n"));
    // A section name loses its final ".".
    EXPECT_EQ(ScriptLine(InsertGet, QStringLiteral("media."), value),
              QStringLiteral("! U1 getvar \"media\"<CR><LF>\n"));
    // A value that would become notation or close the quotes is refused; a get carries no value.
    EXPECT_FALSE(ScriptLine(InsertSet, name, QStringLiteral("<ESC>")));
    EXPECT_FALSE(ScriptLine(InsertSet, name, QStringLiteral("a\"b")));
    EXPECT_FALSE(ScriptLine(InsertGet, QStringLiteral("a<b"), value));
    EXPECT_TRUE(ScriptLine(InsertGet, name, QStringLiteral("<ESC>")));
    EXPECT_FALSE(ScriptLine(3, name, value));
}

TEST(VkqCommandsTest, TheNameDecidesTheButtons)
{
    const ButtonStates empty = ForName(QString());
    EXPECT_FALSE(empty.get || empty.set || empty.doCommand || empty.insert);
    EXPECT_TRUE(empty.getCaption.isEmpty());

    const ButtonStates section = ForName(QStringLiteral("media."));
    EXPECT_TRUE(section.get && section.insert);
    EXPECT_FALSE(section.set || section.doCommand || section.insertSetAndDo);
    EXPECT_EQ(section.getCaption, QStringLiteral("Refresh VKQ Section"));

    const ButtonStates setting = ForName(QStringLiteral("media.darkness"));
    EXPECT_TRUE(setting.get && setting.set && setting.doCommand && setting.insert && setting.insertSetAndDo);
    EXPECT_EQ(setting.getCaption, QStringLiteral("Get Current VKQ"));
}
