#include "script/mdlExp.h"

#include "script/ScriptErrors.h"

#include <gtest/gtest.h>

#include <QHash>

#include <string>

using namespace mdlExp;

namespace {

// Variables as the store keeps them: bytes, read as a big-endian number of up
// to four bytes or as one character per byte.
class FakeResolver : public Resolver {
public:
    QHash<QByteArray, QByteArray> variables;

    Value GetVariantValue(QByteArrayView name, int32_t kind) const override
    {
        const auto found = variables.constFind(name.toByteArray());
        if (found == variables.cend())
            return {};
        if (kind == 1)
            return {Value::Kind::Text, 0, *found};
        if (found->size() > 4)
            return {Value::Kind::Overflow, 0, {}};
        double number = 0;
        for (const char byte : *found)
            number = number * 256 + uint8_t(byte);
        return {Value::Kind::Number, number, {}};
    }

    bool ValidateName(QByteArrayView name) const override
    {
        for (const char c : name)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
                return false;
        return true;
    }
};

FakeResolver Variables()
{
    FakeResolver resolver;
    resolver.variables.insert("x", QByteArray("\x01\x00", 2));
    resolver.variables.insert("y", QByteArray("\x01\x02\x03\x04\x05", 5));
    resolver.variables.insert("e", QByteArray());
    resolver.variables.insert(".p", "7");
    return resolver;
}

// The outcome as one readable text: "7" a number, "int 7" an integer, 'a5' a
// text, True or False, "overflow" the overflow marker, "error 0x1016" a failure.
std::string Outcome(QByteArrayView expression, const Resolver& resolver = Variables())
{
    int32_t code = -1;
    int32_t position = -1;
    const Value value = Evaluate(expression, resolver, code, position);
    if (code != 0) {
        EXPECT_EQ(value.kind, Value::Kind::Empty) << expression.data();
        EXPECT_GE(position, 1) << expression.data();
        return "error 0x" + QByteArray::number(code, 16).toStdString();
    }
    EXPECT_EQ(position, 0) << expression.data();
    switch (value.kind) {
    case Value::Kind::Number:
        return QByteArray::number(value.number, 'g', 17).toStdString();
    case Value::Kind::Integer:
        return "int " + QByteArray::number(value.number, 'g', 17).toStdString();
    case Value::Kind::Truth:
        return value.number == -1 ? "True" : value.number == 0 ? "False" : "bad truth";
    case Value::Kind::Text:
        return "'" + value.text.toStdString() + "'";
    case Value::Kind::Overflow:
        return "overflow";
    case Value::Kind::Empty:
        return "empty";
    }
    return "?";
}

int32_t ErrorPosition(QByteArrayView expression)
{
    int32_t code = 0;
    int32_t position = 0;
    Evaluate(expression, Variables(), code, position);
    EXPECT_NE(code, 0) << expression.data();
    return position;
}

struct Case {
    const char* expression;
    const char* outcome;
};

void ExpectAll(std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(Outcome(c.expression), c.outcome) << "expression: " << c.expression;
}

// Twenty numbers each waiting for its parenthesis, then the last one.
QByteArray PendingValues(int count)
{
    return QByteArray("1+(").repeated(count - 1) + "1" + QByteArray(")").repeated(count - 1);
}

} // namespace

TEST(ExpressionTest, CasesOfTheLanguage)
{
    ExpectAll({
        {"1+2*3", "7"},
        {"(1+2)*3", "9"},
        {"2^3^2", "64"},
        {"-2^2", "4"},
        {"8-3-2", "3"},
        {"7\\2", "int 3"},
        {"-7\\2", "int -3"},
        {"2.5\\1", "int 2"},
        {"3.5\\1", "int 4"},
        {"-7 Mod 2", "int -1"},
        {"5 Mod 0.4", "error 0x101c"},
        {"1/0", "error 0x101c"},
        {"1<<4", "int 16"},
        {"1<<32", "int 0"},
        {"-8>>1", "int -4"},
        {"Not 0", "int -1"},
        {"'abc' = 'ABC'", "True"},
        {"'abc' Like 'A*'", "True"},
        {"1 = '1'", "False"},
        {"'a' & 5", "'a5'"},
        {"&5", "'5'"},
        {"'a' + 1", "error 0x1016"},
        {"'2' + 1", "3"},
        {"'a' & (1+2)", "'a3'"},
        {"'a' & 1+2", "error 0x1016"},
        {"Not 1 = 1", "False"},
        {"@x + 1", "257"},
        {"@y + 1", "error 0x1016"},
        {"@y", "overflow"},
        {"@nosuch", "error 0x1200"},
        {"foo", "error 0x1202"},
        {"1 foo", "error 0x1112"},
        {"* 2", "error 0x1113"},
        {"1 => 2", "error 0x1115"},
        {"'abc", "error 0x1116"},
        {"(1+2", "error 0x1117"},
        {"", "error 0x1016"},
        {"1 2", "1"},
        {"1)", "1"},
    });
}

TEST(ExpressionTest, TextVariablesGiveOneCharacterPerByte)
{
    EXPECT_EQ(Outcome("$x"), std::string("'\x01\x00'", 4));
    EXPECT_EQ(Outcome("$y"), "'\x01\x02\x03\x04\x05'");
}

TEST(ExpressionTest, TwentyValuesMayWaitButNotTwentyOne)
{
    EXPECT_EQ(Outcome(PendingValues(20)), "20");
    EXPECT_EQ(Outcome(PendingValues(21)), "error 0x1110");
}

TEST(ExpressionTest, IntegerOperatorsStayWithin32Bits)
{
    ExpectAll({
        {"7/2", "3.5"},
        {"2147483647\\1", "int 2147483647"},
        {"2147483648\\1", "error 0x1007"},
        {"-2147483648\\-1", "error 0x1007"},
        {"-2147483648 Mod -1", "int 0"},
        {"7 Mod -4", "int 3"},
        {"-7 Mod -4", "int -3"},
        {"7 Mod 0.5", "error 0x101c"},
        {"7 Mod 1.5", "int 1"},
        {"7 \\ 0.6", "int 7"},
        {"2147483647 + 1", "2147483648"},
        {"1<<31", "int -2147483648"},
        {"1<<-1", "int 0"},
        {"-1>>31", "int -1"},
        {"Not 5", "int -6"},
        {"Not 2147483648", "error 0x1007"},
        {"6 And 3", "int 2"},
        {"6 Or 1", "int 7"},
        {"6 Xor 3", "int 5"},
        {"6 xor 3", "int 5"},
        {"7 MOD 4", "int 3"},
        {"'6' Or 1", "int 7"},
    });
}

TEST(ExpressionTest, TruthValues)
{
    ExpectAll({
        {"(1=1) + 1", "0"},
        {"(1=1) And (2=2)", "True"},
        {"(1=1) Xor (2=2)", "False"},
        {"(1=1) And 3", "int 3"},
        {"Not (1=2)", "True"},
        {"&(1=1)", "'True'"},
        {"(1=2) & ''", "'False'"},
        {"-(1=1)", "1"},
        {"+(1=1)", "True"},
        {"(1=1) = -1", "True"},
        {"(1=1) < 'a'", "True"},
    });
}

TEST(ExpressionTest, Comparisons)
{
    ExpectAll({
        {"1<>2", "True"},
        {"1<=1", "True"},
        {"2>=3", "False"},
        {"2>1", "True"},
        {"'abc' < 'abd'", "True"},
        {"'B' > 'a'", "True"},
        {"'abc' <> 'ABC'", "False"},
        {"5 < 'a'", "True"},
        {"'a' < 5", "False"},
        {"@x < '0'", "True"},
        {"@x = '257'", "False"},
        {"'' = ''", "True"},
        {"1 =< 2", "error 0x1115"},
        {"1 == 2", "error 0x1115"},
        {"1 < 2 = (1=1)", "True"},
    });
}

TEST(ExpressionTest, LikePatterns)
{
    ExpectAll({
        {"'a5' Like 'A#'", "True"},       {"'ab' Like 'A#'", "False"},
        {"'b' Like '[a-c]'", "True"},     {"'B' Like '[a-c]'", "True"},
        {"'x' Like '[a-c]'", "False"},    {"'d' Like '[!a-c]'", "True"},
        {"'b' Like '[!a-c]'", "False"},   {"'-' Like '[a-]'", "True"},
        {"'abc' Like 'a?c'", "True"},     {"'ac' Like 'a?c'", "False"},
        {"'a*' Like 'a[*]'", "True"},     {"'ab' Like 'a[*]'", "False"},
        {"'abc' Like '*b*'", "True"},     {"'abc' Like '*b'", "False"},
        {"'' Like '*'", "True"},          {"'' Like '?'", "False"},
        {"'ab' Like 'a[]b'", "True"},     {"'aXbXc' Like 'a*b*c'", "True"},
        {"'abcabd' Like '*abd'", "True"}, {"5 Like '#'", "True"},
        {"'x' Like '['", "error 0x1004"}, {"'x' Like '[z-a]'", "error 0x1004"},
    });
    // A pattern of many stars against a long text that almost matches must not
    // backtrack exponentially.
    const QByteArray text = "'" + QByteArray(5000, 'a') + "'";
    EXPECT_EQ(Outcome(text + " Like '" + QByteArray("*a").repeated(60) + "*b'"), "False");
}

TEST(ExpressionTest, NumbersAndTexts)
{
    ExpectAll({
        {"&2.5", "'2.5'"},
        {"&0.1", "'0.1'"},
        {"&(0.1+0.2)", "'0.3'"},
        {"&(1/3)", "'0.333333333333333'"},
        {"&(10^16)", "'1E+16'"},
        {"&(10^15-1)", "'999999999999999'"},
        {"&(0-0)", "'0'"},
        {"&-0", "'0'"},
        {"&(7\\2)", "'3'"},
        {"' 12 ' + 0", "12"},
        {"'\t-2.5' + 0", "-2.5"},
        {"'+4' + 0", "4"},
        {"'1e3' + 0", "1000"},
        {"'1E-1' * 10", "1"},
        {"'.5' + 0", "0.5"},
        {"'' + 0", "error 0x1016"},
        {"'inf' + 0", "error 0x1016"},
        {"'nan' + 0", "error 0x1016"},
        {"'1e' + 0", "error 0x1016"},
        {"'1 2' + 0", "error 0x1016"},
        {"'0x10' + 0", "error 0x1016"},
        {"'a' + 'b'", "'ab'"},
        {"'1' + '2'", "'12'"},
        {"'5' - '2'", "3"},
        {"'a''b'", "'a''b'"},
        {"\"say \"\"hi\"\"\"", "'say \"\"hi\"\"'"},
        {"\"it's\"", "'it's'"},
        {"''", "''"},
        {".5", "0.5"},
        {"5.", "5"},
        {"1.2.3", "error 0x1016"},
        {".", "error 0x1016"},
        {"1 +", "error 0x1016"},
        {"10^400", "error 0x1007"},
        {"'1e400' + 0", "error 0x1007"},
        {"(0-8)^0.5", "error 0x1004"},
        {"0^-1", "error 0x1007"},
    });
}

TEST(ExpressionTest, PrefixOperatorsApplyRightToLeft)
{
    ExpectAll({
        {"- -2", "2"},
        {"--2", "2"},
        {"Not Not 5", "int 5"},
        {"-'3'", "-3"},
        {"Abs -3", "3"},
        {"abs 2-5", "-3"},
        {"Abs 'x'", "error 0x1016"},
        {"+'a'", "'a'"},
        {"-'a'", "error 0x1016"},
        {"And 1", "error 0x1113"},
        {"=> 1", "error 0x1113"},
        {"* @nosuch", "error 0x1200"},
        {"\t1 +\t2 ", "3"},
        {"2*-3", "-6"},
    });
}

TEST(ExpressionTest, Variables)
{
    ExpectAll({
        {"@e", "0"},
        {"$e", "''"},
        {"@.p", "55"},
        {"$.p & 1", "'71'"},
        {"@X", "error 0x1200"},
        {"$nosuch", "error 0x1200"},
        {"$a.b", "error 0x1202"},
        {"@a$b", "error 0x1202"},
        {"x", "error 0x1202"},
        {"-@y", "error 0x1016"},
        {"+@y", "error 0x1016"},
        {"@y = 1", "error 0x1016"},
        {"@y & 'a'", "error 0x1016"},
        {"$y & 'a'", std::string("'\x01\x02\x03\x04\x05"
                                 "a'")
                         .c_str()},
        {"1 @x", "error 0x1112"},
        {"1 Andx 2", "error 0x1112"},
        {"1 Not 2", "error 0x1115"},
    });
}

TEST(ExpressionTest, ErrorsNameThePlaceThatFailed)
{
    EXPECT_EQ(ErrorPosition("1 foo"), 3);
    EXPECT_EQ(ErrorPosition("2 + 'x'"), 3);
    EXPECT_EQ(ErrorPosition("(1+2"), 1);
    EXPECT_EQ(ErrorPosition("1 => 2"), 3);
    EXPECT_EQ(ErrorPosition("  'abc"), 3);
    EXPECT_EQ(ErrorPosition("1 + @nosuch"), 5);
    EXPECT_EQ(ErrorPosition("1 + 1.2.3"), 5);
    EXPECT_EQ(ErrorPosition("-'a'"), 1);
}

TEST(ExpressionTest, DeepNestingFailsInsteadOfExhaustingTheStack)
{
    const QByteArray deep = QByteArray(100000, '(') + "1" + QByteArray(100000, ')');
    EXPECT_EQ(Outcome(deep), "error 0x1118");
    EXPECT_EQ(Outcome(QByteArray(100000, '-') + "1"), "error 0x1118");
    EXPECT_EQ(Outcome(QByteArray(100, '(') + "1" + QByteArray(100, ')')), "1");
    EXPECT_EQ(Outcome(QByteArray(100, '-') + "1"), "1");
}

TEST(ExpressionTest, EachEvaluationStartsAfresh)
{
    const FakeResolver resolver = Variables();
    int32_t code = 0;
    int32_t position = 0;
    Evaluate("(1+", resolver, code, position);
    ASSERT_NE(code, 0);
    const Value value = Evaluate("2*2", resolver, code, position);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(value.kind, Value::Kind::Number);
    EXPECT_EQ(value.number, 4);
}
