#include "script/mdlExp.h"

#include "core/GeneralUtilities.h"
#include "platform/CodePage1252.h"
#include "script/LikePattern.h"
#include "script/ScriptCaseTable.h"
#include "script/ScriptErrors.h"

#include <QString>

#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

namespace mdlExp {
namespace {

using Kind = Value::Kind;

// Pending values: a deeper expression is refused rather than grown.
constexpr int16_t kStackSize = 20;
// Parentheses and prefix operators recurse; this keeps the recursion far from
// the end of the thread's stack.
constexpr int kMaxNesting = 256;

// How an evaluation ends early; the evaluator knows where.
struct Failure {
    int32_t code;
};

[[noreturn]] void Fail(int32_t code) { throw Failure{code}; }

enum class Op : uint8_t {
    None, // no operator follows
    Unknown,
    Power,
    Multiply,
    Divide,
    IntDivide,
    Mod,
    Add,
    Subtract,
    Concat,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Like,
    ShiftLeft,
    ShiftRight,
    And,
    Or,
    Xor,
    Not,
    Abs,
};

struct Spelling {
    QByteArrayView text;
    Op op;
};

constexpr Spelling kWords[] = {
    {"And", Op::And}, {"Or", Op::Or},   {"Xor", Op::Xor},   {"Not", Op::Not},
    {"Abs", Op::Abs}, {"Mod", Op::Mod}, {"Like", Op::Like},
};

constexpr Spelling kSymbols[] = {
    {"^", Op::Power},    {"*", Op::Multiply},   {"/", Op::Divide},        {"\\", Op::IntDivide}, {"+", Op::Add},
    {"-", Op::Subtract}, {"&", Op::Concat},     {"=", Op::Equal},         {"<>", Op::NotEqual},  {"<", Op::Less},
    {">", Op::Greater},  {"<=", Op::LessEqual}, {">=", Op::GreaterEqual}, {"<<", Op::ShiftLeft}, {">>", Op::ShiftRight},
};

template <size_t N> Op Find(const Spelling (&table)[N], QByteArrayView text)
{
    for (const Spelling& entry : table) {
        if (entry.text.size() != text.size())
            continue;
        qsizetype i = 0;
        while (i < text.size() && script::FoldCase(text[i]) == script::FoldCase(entry.text[i]))
            ++i;
        if (i == text.size())
            return entry.op;
    }
    return Op::None;
}

// Binding tiers, tightest first; every binary tier is left-associative.
enum class Tier : uint8_t { Unary, Power, Multiplicative, Additive, Comparison, Logical, None };

Tier TierOf(Op op)
{
    switch (op) {
    case Op::Power:
        return Tier::Power;
    case Op::Multiply:
    case Op::Divide:
    case Op::IntDivide:
    case Op::Mod:
        return Tier::Multiplicative;
    case Op::Add:
    case Op::Subtract:
    case Op::Concat:
        return Tier::Additive;
    case Op::Equal:
    case Op::NotEqual:
    case Op::Less:
    case Op::Greater:
    case Op::LessEqual:
    case Op::GreaterEqual:
    case Op::Like:
    case Op::ShiftLeft:
    case Op::ShiftRight:
        return Tier::Comparison;
    case Op::And:
    case Op::Or:
    case Op::Xor:
        return Tier::Logical;
    default:
        return Tier::None;
    }
}

Tier Tighter(Tier tier) { return Tier(uint8_t(tier) - 1); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsIdentifierStart(char c) { return IsLetter(c) || c == '_' || c == '@' || c == '$'; }

bool IsIdentifierPart(char c) { return IsIdentifierStart(c) || IsDigit(c) || c == '.'; }

bool IsSymbol(char c) { return QByteArrayView("+-*/<=>&\\^").contains(c); }

// Values

Value MakeNumber(double number)
{
    if (std::isinf(number))
        Fail(script::ErrOverflow);
    if (std::isnan(number))
        Fail(script::ErrInternal);
    return {Kind::Number, number, {}};
}

Value MakeInteger(int64_t number)
{
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
        Fail(script::ErrOverflow);
    return {Kind::Integer, double(number), {}};
}

Value MakeTruth(bool truth) { return {Kind::Truth, truth ? -1.0 : 0.0, {}}; }

Value MakeText(QByteArray text) { return {Kind::Text, 0, std::move(text)}; }

bool IsNumeric(const Value& value)
{
    return value.kind == Kind::Number || value.kind == Kind::Integer || value.kind == Kind::Truth;
}

// The number a whole run of digits and periods stands for.
double ParseDecimal(QByteArrayView digits, std::chars_format format)
{
    double number = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), number, format);
    if (error == std::errc::result_out_of_range)
        Fail(script::ErrOverflow);
    if (error != std::errc() || end != digits.end())
        Fail(script::ErrWrongParameterType);
    return number;
}

// A text that reads as a decimal number, with blanks around it allowed.
double TextToNumber(QByteArrayView text)
{
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    const bool negative = text.startsWith('-');
    if (negative || text.startsWith('+'))
        text = text.sliced(1);
    // The parser below would also take "inf" and "nan".
    if (text.isEmpty() || !(IsDigit(text.front()) || text.front() == '.'))
        Fail(script::ErrWrongParameterType);
    const double number = ParseDecimal(text, std::chars_format::general);
    return negative ? -number : number;
}

double ToNumber(const Value& value)
{
    if (IsNumeric(value))
        return value.number;
    if (value.kind != Kind::Text)
        Fail(script::ErrWrongParameterType);
    return TextToNumber(value.text);
}

// Halves go to the even neighbour.
int32_t ToInteger(const Value& value)
{
    const double number = std::nearbyint(ToNumber(value));
    if (!(number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()))
        Fail(script::ErrOverflow);
    return int32_t(number);
}

QByteArray ToText(const Value& value)
{
    switch (value.kind) {
    case Kind::Text:
        return value.text;
    case Kind::Truth:
        return value.number != 0 ? QByteArrayLiteral("True") : QByteArrayLiteral("False");
    case Kind::Number:
    case Kind::Integer:
        // 15 significant digits hide the binary noise of sums like 0.1 + 0.2;
        // the zero test also turns -0 into "0".
        return value.number == 0 ? QByteArrayLiteral("0") : QByteArray::number(value.number, 'G', 15);
    default:
        Fail(script::ErrWrongParameterType);
    }
}

// Texts compare ignoring case, in the user's collation order; a number is less
// than any text.
int Compare(const Value& left, const Value& right)
{
    for (const Value* side : {&left, &right})
        if (!IsNumeric(*side) && side->kind != Kind::Text)
            Fail(script::ErrWrongParameterType);
    if (IsNumeric(left) && IsNumeric(right))
        return (left.number > right.number) - (left.number < right.number);
    if (IsNumeric(left) != IsNumeric(right))
        return IsNumeric(left) ? -1 : 1;
    return QString::localeAwareCompare(platform::FromCp1252(left.text).toCaseFolded(),
                                       platform::FromCp1252(right.text).toCaseFolded());
}

bool IsLike(const QByteArray& text, const QByteArray& pattern)
{
    const std::optional<bool> match =
        script::LikeMatch(platform::FromCp1252(text), platform::FromCp1252(pattern), {Qt::CaseInsensitive, false});
    if (!match)
        Fail(script::ErrInternal);
    return *match;
}

Value ApplyPrefix(Op op, const Value& value)
{
    switch (op) {
    case Op::Not:
        return value.kind == Kind::Truth ? MakeTruth(value.number == 0) : MakeInteger(~ToInteger(value));
    case Op::Subtract:
        return MakeNumber(-ToNumber(value));
    case Op::Add:
        if (!IsNumeric(value) && value.kind != Kind::Text)
            Fail(script::ErrWrongParameterType);
        return value;
    case Op::Concat:
        return MakeText(ToText(value));
    case Op::Abs:
        return MakeNumber(std::fabs(ToNumber(value)));
    default:
        Fail(script::ErrInvalidMonadicOperator);
    }
}

// The divisor of \ and Mod, refused when it rounds to 0.
int32_t IntegerDivisor(const Value& value)
{
    if (std::nearbyint(ToNumber(value)) == 0)
        Fail(script::ErrDivisionByZero);
    return ToInteger(value);
}

Value ApplyBitwise(Op op, const Value& left, const Value& right)
{
    const int32_t a = ToInteger(left);
    const int32_t b = ToInteger(right);
    const int32_t bits = op == Op::And ? a & b : op == Op::Or ? a | b : a ^ b;
    if (left.kind == Kind::Truth && right.kind == Kind::Truth)
        return MakeTruth(bits != 0);
    return MakeInteger(bits);
}

Value ApplyBinary(Op op, const Value& left, const Value& right)
{
    switch (op) {
    case Op::Power:
        return MakeNumber(std::pow(ToNumber(left), ToNumber(right)));
    case Op::Multiply:
        return MakeNumber(ToNumber(left) * ToNumber(right));
    case Op::Divide: {
        const double divisor = ToNumber(right);
        if (divisor == 0)
            Fail(script::ErrDivisionByZero);
        return MakeNumber(ToNumber(left) / divisor);
    }
    case Op::IntDivide: {
        const int32_t divisor = IntegerDivisor(right);
        return MakeInteger(int64_t(ToInteger(left)) / divisor);
    }
    case Op::Mod: {
        const int32_t divisor = IntegerDivisor(right);
        return MakeInteger(int64_t(ToInteger(left)) % divisor);
    }
    case Op::Add:
        if (left.kind == Kind::Text && right.kind == Kind::Text)
            return MakeText(left.text + right.text);
        return MakeNumber(ToNumber(left) + ToNumber(right));
    case Op::Subtract:
        return MakeNumber(ToNumber(left) - ToNumber(right));
    case Op::Concat:
        return MakeText(ToText(left) + ToText(right));
    case Op::Equal:
        return MakeTruth(Compare(left, right) == 0);
    case Op::NotEqual:
        return MakeTruth(Compare(left, right) != 0);
    case Op::Less:
        return MakeTruth(Compare(left, right) < 0);
    case Op::Greater:
        return MakeTruth(Compare(left, right) > 0);
    case Op::LessEqual:
        return MakeTruth(Compare(left, right) <= 0);
    case Op::GreaterEqual:
        return MakeTruth(Compare(left, right) >= 0);
    case Op::Like:
        return MakeTruth(IsLike(ToText(left), ToText(right)));
    case Op::ShiftLeft:
        return MakeInteger(mdlGeneral::ShiftLeftLong(ToInteger(left), ToInteger(right)));
    case Op::ShiftRight:
        return MakeInteger(mdlGeneral::ShiftRightLong(ToInteger(left), ToInteger(right)));
    case Op::And:
    case Op::Or:
    case Op::Xor:
        return ApplyBitwise(op, left, right);
    default:
        Fail(script::ErrInternal);
    }
}

// One evaluation: recursive descent, one level per tier, computing as it
// reads, over a value stack of fixed size.
class Evaluator {
public:
    Evaluator(QByteArrayView text, const Resolver& resolver) : m_text(text), m_resolver(resolver) {}

    Value Run()
    {
        ParseExpression();
        return std::move(m_stack[m_top - 1]);
    }

    // Where the failing token or operator begins.
    qsizetype Blame() const { return m_blame; }

private:
    struct Token {
        Op op = Op::None;
        qsizetype at = 0;
    };

    char Peek() const { return m_position < m_text.size() ? m_text[m_position] : '\0'; }

    void SkipBlanks()
    {
        while (IsBlank(Peek()))
            ++m_position;
        m_blame = m_position;
    }

    QByteArrayView ReadIdentifier()
    {
        const qsizetype start = m_position;
        while (IsIdentifierPart(Peek()))
            ++m_position;
        return m_text.sliced(start, m_position - start);
    }

    // The operator at the current position; None, with nothing read, when
    // something else is there (an identifier that is no operator word included).
    Token TryReadOperator()
    {
        SkipBlanks();
        const Token token{Op::None, m_position};
        if (IsIdentifierStart(Peek())) {
            const Op word = Find(kWords, ReadIdentifier());
            if (word == Op::None)
                m_position = token.at;
            return {word, token.at};
        }
        if (!IsSymbol(Peek()))
            return token;
        ++m_position;
        if (QByteArrayView("<=>").contains(Peek()))
            ++m_position;
        const Op symbol = Find(kSymbols, m_text.sliced(token.at, m_position - token.at));
        return {symbol == Op::None ? Op::Unknown : symbol, token.at};
    }

    // Reads what follows an operand. Other text ends the expression, but a
    // word there must be an operator.
    void ReadPending()
    {
        m_pending = TryReadOperator();
        if (m_pending.op == Op::None && IsIdentifierStart(Peek()))
            Fail(script::ErrUnknownOperator);
    }

    void Push(Value value)
    {
        if (m_top == kStackSize)
            Fail(script::ErrStackOverflow);
        m_stack[m_top++] = std::move(value);
    }

    void ParseExpression()
    {
        ParseTier(Tier::Logical);
        if (m_pending.op != Op::None) {
            m_blame = m_pending.at;
            Fail(script::ErrSyntax);
        }
    }

    void ParseTier(Tier tier)
    {
        if (tier == Tier::Unary) {
            ParseUnary();
            return;
        }
        ParseTier(Tighter(tier));
        while (TierOf(m_pending.op) == tier) {
            const Token op = m_pending;
            ParseTier(Tighter(tier));
            m_blame = op.at;
            m_stack[m_top - 2] = ApplyBinary(op.op, m_stack[m_top - 2], m_stack[m_top - 1]);
            --m_top;
        }
    }

    // An operand with its prefix operators, which apply right to left.
    void ParseUnary()
    {
        if (++m_nesting > kMaxNesting)
            Fail(script::ErrNestingTooDeep);
        const Token prefix = TryReadOperator();
        if (prefix.op == Op::None) {
            GetOperand();
        } else {
            ParseUnary();
            m_blame = prefix.at;
            m_stack[m_top - 1] = ApplyPrefix(prefix.op, m_stack[m_top - 1]);
        }
        --m_nesting;
    }

    void GetOperand()
    {
        SkipBlanks();
        const char c = Peek();
        if (IsIdentifierStart(c)) {
            Push(ReadVariable(ReadIdentifier()));
        } else if (c == '(') {
            const qsizetype opening = m_position++;
            ParseExpression();
            SkipBlanks();
            if (Peek() != ')') {
                m_blame = opening;
                Fail(script::ErrMissingBracket);
            }
            ++m_position;
        } else if (c == '"' || c == '\'') {
            Push(MakeText(ReadQuoted(c)));
        } else {
            const qsizetype start = m_position;
            while (IsDigit(Peek()) || Peek() == '.')
                ++m_position;
            Push(MakeNumber(ParseDecimal(m_text.sliced(start, m_position - start), std::chars_format::fixed)));
        }
        ReadPending();
    }

    Value ReadVariable(QByteArrayView identifier)
    {
        const char sigil = identifier.front();
        if (sigil != '@' && sigil != '$')
            Fail(script::ErrInvalidVariableName);
        const QByteArrayView name = identifier.sliced(1);
        Value value = m_resolver.GetVariantValue(name, sigil == '@' ? 0 : 1);
        if (value.kind == Kind::Empty)
            Fail(m_resolver.ValidateName(name) ? script::ErrVariableNotDeclared : script::ErrInvalidVariableName);
        return value;
    }

    // A doubled quote stays in the text whole.
    QByteArray ReadQuoted(char quote)
    {
        const qsizetype start = ++m_position;
        for (;; ++m_position) {
            if (m_position >= m_text.size())
                Fail(script::ErrMissingQuote);
            if (m_text[m_position] != quote)
                continue;
            if (m_position + 1 < m_text.size() && m_text[m_position + 1] == quote)
                ++m_position;
            else
                break;
        }
        return m_text.sliced(start, m_position++ - start).toByteArray();
    }

    const QByteArrayView m_text;
    const Resolver& m_resolver;
    qsizetype m_position = 0;
    qsizetype m_blame = 0;
    Token m_pending;
    std::array<Value, kStackSize> m_stack;
    int16_t m_top = 0;
    int m_nesting = 0;
};

} // namespace

Value Evaluate(QByteArrayView expression, const Resolver& resolver, int32_t& ErrorCode, int32_t& ErrorPosition)
{
    ErrorCode = 0;
    ErrorPosition = 0;
    Evaluator evaluator(expression, resolver);
    try {
        return evaluator.Run();
    } catch (const Failure& failure) {
        ErrorCode = failure.code;
    } catch (const std::exception&) {
        ErrorCode = script::ErrInternal;
    }
    ErrorPosition = int32_t(evaluator.Blame()) + 1;
    return {};
}

} // namespace mdlExp
