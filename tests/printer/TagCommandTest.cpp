// The tag manager's commands: the bytes of a write and of a delete, the script
// text that sends the same bytes, and the entries that are refused.

#include "printer/TagCommand.h"

#include "script/clsScriptProcessor.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

using TagCommand::Kind;

class TagCommandTest : public CoreFixture {};

TEST_F(TagCommandTest, WritesAndDeletesBecomeTheirBytesAndTheScriptThatSendsThem)
{
    const struct {
        Kind kind;
        const char* key;
        const char* data;
        const char* script;
        const char* bytes;
    } cases[] = {
        {Kind::Write, "0102", "ABC;", "<ESC>&w<SEQ 0102><0>R<4>ABC;", "1b267701020052044142433b"},
        {Kind::Delete, "0102", "ABC;", "<ESC>&d<SEQ 0102><0><4>ABC;", "1b2664010200044142433b"},
        {Kind::Write, "abc", "x<y>;", "<ESC>&w<SEQ abc><0>R<5>x<LT>y<GT>;", "1b26770abc005205783c793e3b"},
        {Kind::Delete, "FF", ";", "<ESC>&d<SEQ FF><0><1>;", "1b2664ff00013b"},
    };
    clsScriptProcessor interpreter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const QString key = QString::fromLatin1(c.key);
        const QString data = QString::fromLatin1(c.data);
        EXPECT_TRUE(TagCommand::Refusal(key, data).isEmpty());
        EXPECT_EQ(TagCommand::ScriptText(c.kind, key, data), QString::fromLatin1(c.script));
        EXPECT_EQ(TagCommand::Bytes(c.kind, key, data).toHex(), QByteArray(c.bytes));
        int32_t status = 0;
        int32_t length = 0;
        int32_t loops = 1;
        const QByteArray sent =
            interpreter.SimpleIn(TagCommand::ScriptText(c.kind, key, data), nullptr, status, length, loops, 0);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(sent.toHex(), QByteArray(c.bytes)) << "the inserted script sends what the window sends";
    }
}

TEST_F(TagCommandTest, ATagWithoutItsSemicolonOrAKeyThatIsNotHexIsRefused)
{
    const struct {
        const char* key;
        const char* data;
        QString refusal;
    } cases[] = {
        {"0102", "ABC", TagCommand::kNeedsSemicolon}, {"", "ABC", TagCommand::kNeedsSemicolon},
        {"01 02", "ABC;", TagCommand::kKeyNotHex},    {"", "ABC;", TagCommand::kKeyNotHex},
        {"0g", "ABC;", TagCommand::kKeyNotHex},       {"00><ESC", "ABC;", TagCommand::kKeyNotHex},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TagCommand::Refusal(QString::fromLatin1(c.key), QString::fromLatin1(c.data)), c.refusal)
            << c.key << " " << c.data;
    EXPECT_EQ(TagCommand::kNeedsSemicolon,
              QStringLiteral("Tags must be terminated with a semicolon (;) character. Please check your entry and "
                             "retry."));
}
