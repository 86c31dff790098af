#include "script/ScriptTokenizer.h"

#include "platform/CodePage1252.h"
#include "script/ScriptCaseTable.h"
#include "script/ScriptErrors.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace script {

namespace {

constexpr bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

constexpr bool IsHexDigit(char c) { return IsDecimalDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool IsControl(char c) { return static_cast<unsigned char>(c) < 32; }

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Looked up for every byte of every command.
constexpr auto kWordBytes = [] {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[size_t(byte)] = IsDecimalDigit(char(byte)) || IsAsciiLetter(char(byte)) || byte >= 127;
    for (char c : std::string_view("*+,-./:;=?^_`{|}"))
        table[uint8_t(c)] = true;
    return table;
}();

bool IsWordByte(char c) { return kWordBytes[static_cast<unsigned char>(c)]; }

bool IsVariableNameByte(char c) { return IsDecimalDigit(c) || IsAsciiLetter(c) || c == '.' || c == '_'; }

bool SetFault(ParsedCommand& record, int32_t code, int32_t position)
{
    record.Status = code;
    record.ErrorPosition = position;
    return false;
}

// One pass of IsCompleteCommand over the bytes of a command. Scanners return
// the offset they stopped at, or -1 after recording a fault.
class CommandParser {
public:
    CommandParser(const QByteArray& script, ParsedCommand& record, bool nested)
        : script_(script),
          bytes_(script.constData()),
          record_(record),
          nested_(nested),
          last_(static_cast<int32_t>(script.size()) - 1)
    {
    }

    bool Parse(int32_t start);

private:
    char At(int32_t offset) const { return bytes_[offset]; }
    bool Fail(int32_t code, int32_t position) { return SetFault(record_, code, position); }
    int32_t FailAt(int32_t code, int32_t position)
    {
        Fail(code, position);
        return -1;
    }
    // The whole command up to the line end is to blame.
    int32_t FailLineEnd(int32_t lineEnd)
    {
        record_.CommandEnd = lineEnd;
        return FailAt(ErrLineEndInCommand, record_.CommandStart);
    }

    bool MayBeginElement() const { return atStart_ || afterSpace_; }
    ScriptElement* BeginElement(int32_t opener);
    int32_t Word(int32_t p);
    ElementKind WordKind(int32_t first, int32_t last) const;
    bool Space(int32_t p);
    void EndWord();
    int32_t DelimitedElement(int32_t opener);
    int32_t Variable(int32_t at);
    int32_t ScanDelimited(int32_t opener, char terminator, bool trackQuotes);
    int32_t ScanParentheses(int32_t opener);
    int32_t ScanVariableName(int32_t at);
    bool Close(int32_t p);

    const QByteArray& script_;
    // Read through a pointer of its own, which the writes to the record cannot
    // change, so that it is not read again after each.
    const char* const bytes_;
    ParsedCommand& record_;
    const bool nested_;
    const int32_t last_;

    bool atStart_ = true;
    bool afterSpace_ = false;
    ScriptElement* word_ = nullptr; // the word being built
    int32_t wordLast_ = 0;          // offset of its last byte so far
    bool continued_ = false;        // across a line break
};

bool CommandParser::Parse(int32_t start)
{
    record_.Clear();
    if (start < 0 || start > last_)
        return Fail(ErrNotACommand, start);
    int32_t p = start;
    if (At(start) != '<') {
        if (!nested_ || start == 0)
            return Fail(ErrNotACommand, start);
        // The "(" opens the command, so that the byte at start is examined.
        --p;
    }
    record_.CommandStart = p;

    bool terminated = false;
    while (!terminated && p < last_) {
        ++p;
        char c = At(p);
        if (nested_ && c == ')')
            c = '>';
        if (IsWordByte(c)) {
            p = Word(p);
            if (p < 0)
                return false;
            continue;
        }
        switch (c) {
        case ' ':
            if (!Space(p))
                return false;
            break;
        case '"':
        case '\'':
        case '[':
        case '(':
            p = DelimitedElement(p);
            break;
        case '@':
            p = Variable(p);
            break;
        case '>':
            if (!Close(p))
                return false;
            terminated = true;
            break;
        case '<':
        case '~': {
            // Only right after the "<": a block comment, which may span lines.
            if (p != record_.CommandStart + 1 || At(record_.CommandStart) != '<')
                return Fail(ErrPreviousCommandUnterminated, record_.CommandStart);
            const int32_t end = FindNextCharEB(script_, p, c == '<' ? '>' : '~');
            terminated = end >= 0;
            p = terminated ? end + 1 : last_;
            break;
        }
        case '&':
            while (p < last_ && IsLineEnd(At(p + 1)))
                ++p;
            break;
        case '\r':
        case '\n':
            FailLineEnd(p);
            return false;
        case ')':
            return Fail(ErrCharacterOutsideExpression, p);
        default:
            return Fail(ErrInvalidCharacter, p);
        }
        if (p < 0)
            return false;
    }
    record_.CommandEnd = p;
    record_.CommandLength = p - start + 1;
    if (!terminated)
        return Fail(ErrPreviousCommandUnterminated, record_.CommandStart + 1);
    return true;
}

ScriptElement* CommandParser::BeginElement(int32_t opener)
{
    if (record_.ElementCount == MaxElements) {
        Fail(ErrTooManyElements, opener);
        return nullptr;
    }
    return &record_.Elements[record_.ElementCount++];
}

// Takes the run of word bytes that begins at p; returns the offset of its last
// byte.
int32_t CommandParser::Word(int32_t p)
{
    if (word_ == nullptr) {
        if (!MayBeginElement())
            return FailAt(ErrConstantNotAfterSpace, p);
        word_ = BeginElement(p);
        if (word_ == nullptr)
            return -1;
        word_->Start = p;
        continued_ = false;
    } else if (wordLast_ != p - 1) {
        // A word continued across a line break is no number.
        continued_ = true;
    }
    const char* const bytes = bytes_;
    const int32_t last = last_;
    while (p < last && IsWordByte(bytes[p + 1]))
        ++p;
    atStart_ = afterSpace_ = false;
    wordLast_ = p;
    return p;
}

// All decimal digits, or a decimal digit, "x" or "X" and hexadecimal digits.
ElementKind CommandParser::WordKind(int32_t first, int32_t last) const
{
    if (continued_ || !IsDecimalDigit(At(first)))
        return ElementKind::Word;
    int32_t at = first + 1;
    while (at <= last && IsDecimalDigit(At(at)))
        ++at;
    if (at > last)
        return ElementKind::DecimalConstant;
    if (at != first + 1 || (At(at) != 'x' && At(at) != 'X'))
        return ElementKind::Word;
    for (++at; at <= last; ++at)
        if (!IsHexDigit(At(at)))
            return ElementKind::Word;
    return ElementKind::HexConstant;
}

bool CommandParser::Space(int32_t p)
{
    if (afterSpace_)
        return Fail(ErrDuplicateSpace, p);
    if (atStart_)
        return Fail(ErrInvalidCharacter, p);
    if (word_ != nullptr)
        EndWord();
    afterSpace_ = true;
    return true;
}

inline void CommandParser::EndWord()
{
    word_->End = wordLast_;
    word_->Length = wordLast_ - word_->Start + 1;
    word_->Kind = WordKind(word_->Start, wordLast_);
    word_ = nullptr;
}

// Quoted text, a bracket item or a nested command; returns the offset of its
// closing byte.
int32_t CommandParser::DelimitedElement(int32_t opener)
{
    const char c = At(opener);
    if (!MayBeginElement())
        return FailAt(c == '(' ? ErrExpressionNotAfterSpace : ErrQuoteNotAfterSpace, opener);
    ScriptElement* element = BeginElement(opener);
    if (element == nullptr)
        return -1;
    ElementKind kind = ElementKind::QuotedText;
    int32_t close = -1;
    if (c == '(') {
        kind = ElementKind::NestedCommand;
        close = ScanParentheses(opener);
    } else if (c == '[') {
        kind = ElementKind::BracketItem;
        close = ScanDelimited(opener, ']', true);
    } else {
        close = ScanDelimited(opener, c, false);
    }
    if (close < 0)
        return -1;
    *element = {opener + 1, close - 1, close - opener - 1, kind};
    atStart_ = afterSpace_ = false;
    return close;
}

int32_t CommandParser::Variable(int32_t at)
{
    if (!MayBeginElement())
        return FailAt(ErrExpressionNotAfterSpace, at);
    ScriptElement* element = BeginElement(at);
    if (element == nullptr)
        return -1;
    const int32_t nameLast = ScanVariableName(at);
    if (nameLast < 0)
        return -1;
    *element = {at + 1, nameLast, nameLast - at, ElementKind::Variable};
    atStart_ = afterSpace_ = false;
    return nameLast;
}

// Returns the offset of the name's last byte; the space or terminator after
// it is left for the command loop.
int32_t CommandParser::ScanVariableName(int32_t at)
{
    int32_t q = at;
    while (q < last_) {
        const char c = At(q + 1);
        if (c == ' ' || c == '>' || (nested_ && c == ')'))
            break;
        if (!IsVariableNameByte(c))
            return FailAt(ErrInvalidVariableName, q + 1);
        ++q;
    }
    if (q == at && q < last_)
        return FailAt(ErrInvalidVariableName, q + 1);
    return q;
}

// Returns the offset of the terminator. With trackQuotes a terminator inside
// quotes of either kind does not count, as expressions quote text both ways.
int32_t CommandParser::ScanDelimited(int32_t opener, char terminator, bool trackQuotes)
{
    char openQuote = 0;
    for (int32_t q = opener + 1;; ++q) {
        if (q >= last_)
            return FailAt(ErrUnterminatedCommand, last_);
        const char c = At(q);
        if (IsLineEnd(c))
            return FailLineEnd(q);
        if (IsControl(c))
            return FailAt(ErrInvalidCharacter, q);
        if (openQuote == 0 && c == terminator)
            return q;
        if (trackQuotes && IsQuote(c) && (openQuote == 0 || openQuote == c))
            openQuote = openQuote == 0 ? c : 0;
    }
}

// Returns the offset of the ")" that matches the one at opener. Only the
// nesting is checked here; the nested command is parsed when it runs.
int32_t CommandParser::ScanParentheses(int32_t opener)
{
    int32_t depth = 1;
    int32_t angleDepth = 0;
    for (int32_t q = opener + 1;; ++q) {
        if (q >= last_)
            return FailAt(ErrUnterminatedCommand, last_);
        const char c = At(q);
        switch (c) {
        case '(':
            ++depth;
            break;
        case ')':
            if (--depth == 0)
                return q;
            break;
        case '"':
        case '\'':
            q = ScanDelimited(q, c, false);
            break;
        case '[':
            q = ScanDelimited(q, ']', true);
            break;
        case '&':
            while (q < last_ && IsLineEnd(At(q + 1)))
                ++q;
            break;
        case '\r':
        case '\n':
            return FailLineEnd(q);
        case '<':
            if (++angleDepth > depth)
                return FailAt(ErrInvalidCharacter, q);
            break;
        case '>':
            if (--angleDepth < 0)
                return FailAt(ErrPreviousCommandUnterminated, q);
            break;
        default:
            if (IsControl(c))
                return FailAt(ErrInvalidCharacter, q);
        }
        if (q < 0)
            return -1;
    }
}

bool CommandParser::Close(int32_t p)
{
    if (afterSpace_)
        return Fail(ErrSpaceBeforeClosingBracket, p);
    if (record_.ElementCount == 0)
        return Fail(ErrZeroLengthCommand, p);
    if (word_ != nullptr)
        EndWord();
    return true;
}

// FILE and STATUSUPDATE: the keyword, a space and free text up to the next ">".
bool FreeTextCommand(const QByteArray& script, int32_t start, std::string_view keyword, bool refuseControls,
                     ParsedCommand& record)
{
    const auto keywordLength = static_cast<int32_t>(keyword.size());
    const int32_t last = static_cast<int32_t>(script.size()) - 1;
    if (start + keywordLength + 4 >= last)
        return false;
    for (int32_t i = 0; i < keywordLength; ++i) {
        if (FoldCase(script.at(start + 1 + i)) != keyword[i])
            return false;
    }
    // Without the space the name is a longer one (FILEOPEN), whose own fault stands.
    if (script.at(start + keywordLength + 1) != ' ')
        return false;
    const int32_t textStart = start + keywordLength + 2;
    const int32_t end = FindNextEB(script, textStart);
    if (end < 0)
        return SetFault(record, ErrUnterminatedCommand, last);
    // A text wholly in quotes is one the strict parse reads: taken with its
    // quotes it would name what nobody meant, and hide why the command failed.
    const char opener = script.at(textStart);
    if (end - textStart >= 2 && (opener == '"' || opener == '\'') && script.at(end - 1) == opener)
        return false;
    if (refuseControls) {
        const auto* control = std::find_if(script.begin() + textStart, script.begin() + end,
                                           [](char c) { return static_cast<unsigned char>(c) < 31; });
        if (control != script.begin() + end)
            return SetFault(record, ErrInvalidCharacter, static_cast<int32_t>(control - script.begin()));
    }
    record = ParsedCommand{};
    record.ElementCount = 2;
    record.Elements[0] = {start + 1, start + keywordLength, keywordLength, ElementKind::Word};
    record.Elements[1] = {textStart, end - 1, end - textStart, ElementKind::QuotedText};
    record.CommandStart = start;
    record.CommandEnd = end;
    record.CommandLength = end - start + 1;
    return true;
}

} // namespace

bool IsCompleteCommand(const QByteArray& script, int32_t start, ParsedCommand& record, bool nested)
{
    return CommandParser(script, record, nested).Parse(start);
}

bool IsNaughtyCommand(const QByteArray& script, int32_t start, ParsedCommand& record)
{
    const int32_t last = static_cast<int32_t>(script.size()) - 1;
    if (start < 0 || start > last || script.at(start) != '<')
        return SetFault(record, ErrNotACommand, start);
    if (last < 2)
        return SetFault(record, ErrPreviousCommandUnterminated, start);
    if (start + 1 < last && script.at(start + 1) == '*') {
        const int32_t end = FindNextEB(script, start + 1);
        if (end < 0)
            return SetFault(record, ErrPreviousCommandUnterminated, start + 1);
        record = ParsedCommand{};
        record.ElementCount = 1;
        record.Elements[0] = {start + 1, start + 1, 1, ElementKind::Word};
        record.CommandStart = start;
        record.CommandEnd = end;
        record.CommandLength = end - start + 1;
        return true;
    }
    return FreeTextCommand(script, start, "FILE", false, record) ||
           FreeTextCommand(script, start, "STATUSUPDATE", true, record);
}

int32_t ParseErrorLength(const ParsedCommand& record)
{
    return record.Status == ErrLineEndInCommand ? record.CommandEnd - record.CommandStart : 0;
}

int32_t FindNextCharEB(const QByteArray& script, int32_t from, char terminator)
{
    if (from < 0)
        return -1;
    const char pair[] = {terminator, '>'};
    return static_cast<int32_t>(script.indexOf(QByteArrayView(pair, 2), from));
}

QByteArray GetReadableByteArrayFromAddr(const QByteArray& script, int32_t start, int32_t length)
{
    const qint64 from = std::clamp<qint64>(start, 0, script.size());
    const qint64 to = std::clamp<qint64>(qint64(start) + length, from, script.size());
    return script.sliced(from, to - from);
}

QString GetReadableStringFromAddr(const QByteArray& script, int32_t start, int32_t length)
{
    return platform::FromCp1252(GetReadableByteArrayFromAddr(script, start, length));
}

QString GetReadableStringFromElement(const QByteArray& script, const ScriptElement& element)
{
    return GetReadableStringFromAddr(script, element.Start, element.Length);
}

QString GetUCASEReadableStringFromAddr(const QByteArray& script, int32_t start, int32_t length)
{
    QByteArray bytes = GetReadableByteArrayFromAddr(script, start, length);
    std::transform(bytes.begin(), bytes.end(), bytes.begin(), FoldCase);
    return platform::FromCp1252(bytes);
}

bool IsHexConstantText(const QString& text)
{
    const QByteArray bytes = platform::ToCp1252(text);
    return bytes.size() >= 2 && bytes.at(0) == '0' && (bytes.at(1) == 'x' || bytes.at(1) == 'P') &&
           std::all_of(bytes.begin() + 2, bytes.end(), IsHexDigit);
}

} // namespace script
