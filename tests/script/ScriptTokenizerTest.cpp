#include "script/ScriptTokenizer.h"

#include "script/ScriptErrors.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <string>

using namespace script;

namespace {

QByteArray Bytes(const std::string& text) { return QByteArray(text.data(), qsizetype(text.size())); }

const char* KindName(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Word:
        return "word";
    case ElementKind::QuotedText:
        return "quoted";
    case ElementKind::DecimalConstant:
        return "dec";
    case ElementKind::NestedCommand:
        return "nested";
    case ElementKind::Variable:
        return "var";
    case ElementKind::HexConstant:
        return "hex";
    case ElementKind::BracketItem:
        return "bracket";
    }
    return "?";
}

// The elements as "kind:text" joined by " | ", each text read through its
// start and length; checks that every element's end agrees with them.
std::string Describe(const QByteArray& script, const ParsedCommand& record)
{
    std::string out;
    for (int32_t i = 0; i < record.ElementCount; ++i) {
        const ScriptElement& e = record.Elements[size_t(i)];
        EXPECT_EQ(e.End, e.Start + e.Length - 1) << "element " << i + 1;
        EXPECT_GE(e.Start, 0);
        EXPECT_LE(e.Start + e.Length, script.size());
        out += (i ? " | " : "") + std::string(KindName(e.Kind)) + ":" + script.mid(e.Start, e.Length).toStdString();
    }
    return out;
}

std::string ManyElements(int count)
{
    std::string text = "<A";
    for (int i = 1; i < count; ++i)
        text += " x";
    return text + ">";
}

std::string ManyElementsDescribed(int count)
{
    std::string described = "word:A";
    for (int i = 1; i < count; ++i)
        described += " | word:x";
    return described;
}

} // namespace

TEST(ScriptTokenizerTest, SplitsCommandsIntoElementsOfTheirKind)
{
    const struct {
        std::string script;
        std::string elements;
    } cases[] = {
        {"<ESC>", "word:ESC"},
        {"<POST x y>", "word:POST | word:x | word:y"},
        {"<* H B O>", "word:* | word:H | word:B | word:O"},
        {"<65>", "dec:65"},
        {"<5>", "dec:5"},
        {"<0x41>", "hex:0x41"},
        {"<0X41>", "hex:0X41"},
        {"<1x41>", "hex:1x41"},
        {"<0x>", "hex:0x"},
        {"<0xfF 2>", "hex:0xfF | dec:2"},
        {"<-5>", "word:-5"},
        {"<41h>", "word:41h"},
        {"<0x4G>", "word:0x4G"},
        {"<00x1>", "word:00x1"},
        {"<x0x1>", "word:x0x1"},
        {"<\"a b\">", "quoted:a b"},
        {"<'say \"hi\"'>", "quoted:say \"hi\""},
        {"<\"it's\">", "quoted:it's"},
        {"<\"\" ''>", "quoted: | quoted:"},
        {"<\"a\\b<>[\">", "quoted:a\\b<>["},
        {"<\xE9t\xE9 \"\xFF\">", "word:\xE9t\xE9 | quoted:\xFF"},
        {"<[1 + 2]>", "bracket:1 + 2"},
        {"<[x = \"]\" ] 1>", "bracket:x = \"]\"  | dec:1"},
        {"<['a]b' \"c\"\"]\"]>", "bracket:'a]b' \"c\"\"]\""},
        {"<ADD (MUL 2 3) 4>", "word:ADD | nested:MUL 2 3 | dec:4"},
        {"<A ((B) (C \"x)\"))>", "word:A | nested:(B) (C \"x)\")"},
        {"<A (B ')' [\")\"])>", "word:A | nested:B ')' [\")\"]"},
        {"<A (<ESC>)>", "word:A | nested:<ESC>"},
        {"<A ()>", "word:A | nested:"},
        {"<@x>", "var:x"},
        {"<SET @my.var_1 5>", "word:SET | var:my.var_1 | dec:5"},
        {"<A @x \"t\" [e] (n) @y>", "word:A | var:x | quoted:t | bracket:e | nested:n | var:y"},
        {"<A &\r\nB>", "word:A | word:B"},
        {"<&\r\nA>", "word:A"},
        {"<CMD p1&\r\n 65&\r\n>", "word:CMD | word:p1 | dec:65"},
        {"<A (B &\r\nC)>", "word:A | nested:B &\r\nC"},
        // A number broken over lines would be read with the break in it.
        {"<12&\r\n34>", "word:12&\r\n34"},
        {"<A&B>", "word:A&B"},
        {"<<>>", ""},
        {"<<comment\r\n<ESC> \"\x01 over lines>>", ""},
        {"<~ x > y\r\n~>", ""},
        {ManyElements(64), ManyElementsDescribed(64)},
    };
    for (const auto& c : cases) {
        const QByteArray script = Bytes(c.script + "tail");
        ParsedCommand record;
        record.CommandId = 7;
        ASSERT_TRUE(IsCompleteCommand(script, 0, record, false)) << c.script << " status " << std::hex << record.Status;
        EXPECT_EQ(Describe(script, record), c.elements) << c.script;
        EXPECT_EQ(record.Status, 0) << c.script;
        EXPECT_EQ(record.CommandId, 0) << c.script;
        EXPECT_EQ(record.CommandStart, 0) << c.script;
        EXPECT_EQ(record.CommandEnd, int32_t(c.script.size()) - 1) << c.script;
        EXPECT_EQ(record.CommandLength, int32_t(c.script.size())) << c.script;
    }
}

TEST(ScriptTokenizerTest, ParsesACommandInsideTheScript)
{
    const QByteArray script = "text<ESC>more<ADD (MUL @a 3) 4>";
    ParsedCommand record;
    ASSERT_TRUE(IsCompleteCommand(script, 4, record, false));
    EXPECT_EQ(Describe(script, record), "word:ESC");
    EXPECT_EQ(record.CommandStart, 4);
    EXPECT_EQ(record.CommandEnd, 8);
    EXPECT_EQ(record.CommandLength, 5);

    // A nested command starts after its "(" and ends at its ")"; the length
    // counts from the given start.
    ASSERT_TRUE(IsCompleteCommand(script, 19, record, true));
    EXPECT_EQ(Describe(script, record), "word:MUL | var:a | dec:3");
    EXPECT_EQ(record.CommandStart, 18);
    EXPECT_EQ(record.CommandEnd, 27);
    EXPECT_EQ(record.CommandLength, 9);

    const QByteArray angled = "<A (<ESC 1>)>";
    ASSERT_TRUE(IsCompleteCommand(angled, 4, record, true));
    EXPECT_EQ(Describe(angled, record), "word:ESC | dec:1");
    EXPECT_EQ(record.CommandStart, 4);
    EXPECT_EQ(record.CommandEnd, 10);
}

TEST(ScriptTokenizerTest, ReportsTheFirstFaultAndWhereItIs)
{
    const struct {
        std::string script;
        int32_t start;
        bool nested;
        int32_t status;
        int32_t position;
        int32_t blamed; // ParseErrorLength
    } cases[] = {
        {"<POST  x>", 0, false, ErrDuplicateSpace, 6, 0},
        {"< POST>", 0, false, ErrInvalidCharacter, 1, 0},
        {"<POST >", 0, false, ErrSpaceBeforeClosingBracket, 6, 0},
        {"<>", 0, false, ErrZeroLengthCommand, 1, 0},
        {"<&\r\n>", 0, false, ErrZeroLengthCommand, 4, 0},
        {"x<ESC>", 0, false, ErrNotACommand, 0, 0},
        {"<ESC>", 5, false, ErrNotACommand, 5, 0},
        {"<ESC>", -1, false, ErrNotACommand, -1, 0},
        {"", 0, false, ErrNotACommand, 0, 0},
        {"ESC)", 0, true, ErrNotACommand, 0, 0},
        {"<A\"b\">", 0, false, ErrQuoteNotAfterSpace, 2, 0},
        {"<A[1]>", 0, false, ErrQuoteNotAfterSpace, 2, 0},
        {"<\"a\"\"b\">", 0, false, ErrQuoteNotAfterSpace, 4, 0},
        {"<A \"a\"b>", 0, false, ErrConstantNotAfterSpace, 6, 0},
        {"<A (B)7>", 0, false, ErrConstantNotAfterSpace, 6, 0},
        {"<A@x>", 0, false, ErrExpressionNotAfterSpace, 2, 0},
        {"<A(B)>", 0, false, ErrExpressionNotAfterSpace, 2, 0},
        {"<\"a\"(B)>", 0, false, ErrExpressionNotAfterSpace, 4, 0},
        {"<A \"abc", 0, false, ErrUnterminatedCommand, 6, 0},
        {"<A \"abc\"", 0, false, ErrUnterminatedCommand, 7, 0},
        {"<A [1 \"]\"", 0, false, ErrUnterminatedCommand, 8, 0},
        {"<A (B (C)", 0, false, ErrUnterminatedCommand, 8, 0},
        {"<A \"a\tb\">", 0, false, ErrInvalidCharacter, 5, 0},
        {"<A (B \x01)>", 0, false, ErrInvalidCharacter, 6, 0},
        {"<A #>", 0, false, ErrInvalidCharacter, 3, 0},
        {"<A\\B>", 0, false, ErrInvalidCharacter, 2, 0},
        {"<A ]>", 0, false, ErrInvalidCharacter, 3, 0},
        {"<A\t>", 0, false, ErrInvalidCharacter, 2, 0},
        {"<A )>", 0, false, ErrCharacterOutsideExpression, 3, 0},
        {"<A\r\nB>", 0, false, ErrLineEndInCommand, 0, 2},
        {"xy<A B\n>", 2, false, ErrLineEndInCommand, 2, 4},
        {"<A \"a\r\nb\">", 0, false, ErrLineEndInCommand, 0, 5},
        {"<A [\"\n\"]>", 0, false, ErrLineEndInCommand, 0, 5},
        {"<A (B\nC)>", 0, false, ErrLineEndInCommand, 0, 5},
        {"<A <B>", 0, false, ErrPreviousCommandUnterminated, 0, 0},
        {"<A ~>", 0, false, ErrPreviousCommandUnterminated, 0, 0},
        {"<ESC", 0, false, ErrPreviousCommandUnterminated, 1, 0},
        {"ab<A x", 2, false, ErrPreviousCommandUnterminated, 3, 0},
        {"<A @x", 0, false, ErrPreviousCommandUnterminated, 1, 0},
        {"<<no end>", 0, false, ErrPreviousCommandUnterminated, 1, 0},
        {"<~ no end>", 0, false, ErrPreviousCommandUnterminated, 1, 0},
        {"<A (B > C)>", 0, false, ErrPreviousCommandUnterminated, 6, 0},
        {"<A (B <C <D>>)>", 0, false, ErrInvalidCharacter, 9, 0},
        {"<A @x-y>", 0, false, ErrInvalidVariableName, 5, 0},
        {"<A @x)>", 0, false, ErrInvalidVariableName, 5, 0},
        {"<A @x&\r\n>", 0, false, ErrInvalidVariableName, 5, 0},
        {std::string("<A @x\0>", 7), 0, false, ErrInvalidVariableName, 5, 0},
        {"<A @>", 0, false, ErrInvalidVariableName, 4, 0},
        {"<A @ x>", 0, false, ErrInvalidVariableName, 4, 0},
        {"<* it's a comment>", 0, false, ErrQuoteNotAfterSpace, 5, 0},
        {ManyElements(65), 0, false, ErrTooManyElements, 2 * 64 + 1, 0},
        {ManyElements(64).insert(2 * 64, " \"q\""), 0, false, ErrTooManyElements, 2 * 64 + 1, 0},
        // nested parses
        {"<A ()>", 4, true, ErrZeroLengthCommand, 4, 0},
        {"<A (B  C)>", 4, true, ErrDuplicateSpace, 6, 0},
        {"<A (~ x ~>)>", 4, true, ErrPreviousCommandUnterminated, 3, 0},
        {"(B)", 0, true, ErrNotACommand, 0, 0},
    };
    for (const auto& c : cases) {
        const QByteArray script = Bytes(c.script);
        ParsedCommand record;
        EXPECT_FALSE(IsCompleteCommand(script, c.start, record, c.nested)) << c.script;
        EXPECT_EQ(record.Status, c.status) << c.script << " got " << std::hex << record.Status;
        EXPECT_EQ(record.ErrorPosition, c.position) << c.script;
        EXPECT_EQ(ParseErrorLength(record), c.blamed) << c.script;
    }
}

TEST(ScriptTokenizerTest, LenientParseRescuesCommentsAndFreeTextCommands)
{
    const struct {
        std::string script;
        std::string elements;
    } cases[] = {
        {"<* it's a comment>", "word:*"},
        {"<FILE C:\\My Files\\a b.prn>", "word:FILE | quoted:C:\\My Files\\a b.prn"},
        {"<file /tmp/a b\\c>", "word:file | quoted:/tmp/a b\\c"},
        {"<FILE >", "word:FILE | quoted:"},
        {"<STATUSUPDATE Done: 100% \\o/>", "word:STATUSUPDATE | quoted:Done: 100% \\o/"},
    };
    for (const auto& c : cases) {
        const QByteArray script = Bytes(c.script + " + more text");
        ParsedCommand record;
        ASSERT_FALSE(IsCompleteCommand(script, 0, record, false)) << c.script;
        ASSERT_TRUE(IsNaughtyCommand(script, 0, record)) << c.script << " status " << std::hex << record.Status;
        EXPECT_EQ(Describe(script, record), c.elements) << c.script;
        EXPECT_EQ(record.Status, 0) << c.script;
        EXPECT_EQ(record.CommandStart, 0);
        EXPECT_EQ(record.CommandEnd, int32_t(c.script.size()) - 1) << c.script;
        EXPECT_EQ(record.CommandLength, int32_t(c.script.size())) << c.script;
    }
}

TEST(ScriptTokenizerTest, LenientParseFaultsOrLeavesTheStrictFault)
{
    const struct {
        std::string script;
        int32_t status;
        int32_t position;
    } cases[] = {
        {"<* no end", ErrPreviousCommandUnterminated, 1},  {"<FILE C:\\abc", ErrUnterminatedCommand, 11},
        {"<STATUSUPDATE a\tb> ", ErrInvalidCharacter, 15}, {"x<ESC>", ErrNotACommand, 0},
        {"<A", ErrPreviousCommandUnterminated, 0},
    };
    for (const auto& c : cases) {
        const QByteArray script = Bytes(c.script);
        ParsedCommand record;
        EXPECT_FALSE(IsNaughtyCommand(script, 0, record)) << c.script;
        EXPECT_EQ(record.Status, c.status) << c.script << " got " << std::hex << record.Status;
        EXPECT_EQ(record.ErrorPosition, c.position) << c.script;
    }

    // Neither a comment nor a free-text command (a longer name, or too short to
    // hold one): the record keeps the strict parse's fault.
    for (const std::string text : {"<ESC #>", "<FILEOPEN C:\\x 1> ", "<FILE\tC:\\x> ", "<FILE x\\>"}) {
        const QByteArray script = Bytes(text);
        ParsedCommand record;
        ASSERT_FALSE(IsCompleteCommand(script, 0, record, false)) << text;
        const ParsedCommand strict = record;
        EXPECT_FALSE(IsNaughtyCommand(script, 0, record)) << text;
        EXPECT_EQ(record.Status, strict.Status) << text;
        EXPECT_EQ(record.ErrorPosition, strict.ErrorPosition) << text;
    }

    // A free text wholly in quotes is what the strict parse read; taken again
    // with its quotes it would name what nobody meant.
    for (const std::string text : {"<FILE '/dev/zero'>", "<FILE \"a b.prn\">", "<STATUSUPDATE 'Done'>"}) {
        const QByteArray script = Bytes(text + " + more text");
        ParsedCommand record;
        ASSERT_TRUE(IsCompleteCommand(script, 0, record, false)) << text;
        const std::string strict = Describe(script, record);
        EXPECT_FALSE(IsNaughtyCommand(script, 0, record)) << text;
        EXPECT_EQ(Describe(script, record), strict) << text;
    }
}

TEST(ScriptTokenizerTest, FindsBracketsFromAnOffset)
{
    const QByteArray script = "ab<c~>d>>";
    EXPECT_EQ(FindNextOB(script, 0), 2);
    EXPECT_EQ(FindNextOB(script, 2), 2);
    EXPECT_EQ(FindNextOB(script, 3), -1);
    EXPECT_EQ(FindNextEB(script, 0), 5);
    EXPECT_EQ(FindNextEB(script, 6), 7);
    EXPECT_EQ(FindNextCharEB(script, 0, '~'), 4);
    EXPECT_EQ(FindNextCharEB(script, 0, '>'), 7);
    EXPECT_EQ(FindNextCharEB(script, 0, 'd'), 6);
    EXPECT_EQ(FindNextCharEB(script, 7, 'd'), -1);
    for (const int32_t outside : {-1, 9, 100}) {
        EXPECT_EQ(FindNextOB(script, outside), -1);
        EXPECT_EQ(FindNextEB(script, outside), -1);
        EXPECT_EQ(FindNextCharEB(script, outside, '>'), -1);
    }
}

TEST(ScriptTokenizerTest, ReadsTextOfRangesWithinTheScriptOnly)
{
    const QByteArray script = "ab\x80z\x9a\xff\xe9";
    const struct {
        int32_t start;
        int32_t length;
        const char16_t* text;
        const char16_t* upper;
    } cases[] = {
        {0, 7, u"ab€zšÿé", u"AB€ZŠŸé"},
        {2, 2, u"€z", u"€Z"},
        {5, 10, u"ÿé", u"Ÿé"},
        {-2, 3, u"a", u"A"},
        {3, 0, u"", u""},
        {3, -1, u"", u""},
        {7, 1, u"", u""},
        {INT32_MAX, INT32_MAX, u"", u""},
        {1, INT32_MAX, u"b€zšÿé", u"B€ZŠŸé"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetReadableStringFromAddr(script, c.start, c.length), QString::fromUtf16(c.text)) << c.start;
        EXPECT_EQ(GetUCASEReadableStringFromAddr(script, c.start, c.length), QString::fromUtf16(c.upper)) << c.start;
        EXPECT_EQ(GetReadableByteArrayFromAddr(script, c.start, c.length).size(), QString::fromUtf16(c.text).size());
    }
    EXPECT_EQ(GetReadableByteArrayFromAddr(script, 4, 2), QByteArray("\x9a\xff"));

    ParsedCommand record;
    const QByteArray command = "<SET @x \"\xe9t\xe9\">";
    ASSERT_TRUE(IsCompleteCommand(command, 0, record, false));
    EXPECT_EQ(GetReadableStringFromElement(command, record.Elements[1]), QStringLiteral("x"));
    EXPECT_EQ(GetReadableStringFromElement(command, record.Elements[2]), QString::fromUtf16(u"été"));
}

TEST(ScriptTokenizerTest, RecognisesTheTextFormOfACommandId)
{
    const struct {
        const char* text;
        bool hex;
    } cases[] = {
        {"0x1F", true},  {"0xabc0", true}, {"0P10", true}, {"0x", true},    {"0X10", false}, {"0p10", false},
        {"1x10", false}, {"0", false},     {"", false},    {"0x1G", false}, {"x0x1", false}, {"0x 1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsHexConstantText(QString::fromLatin1(c.text)), c.hex) << c.text;
}
