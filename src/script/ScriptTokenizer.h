#pragma once
// Splits one bracketed script command into its elements, and reads back the
// script text that elements and ranges cover.

#include "script/ScriptHandler.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <cstring>

namespace script {

enum class ElementKind : int32_t {
    Word = 0,            // also the one-letter forms "*", "H", "B", "O"
    QuotedText = 1,      // in double or single quotes
    DecimalConstant = 2, // decimal digits only
    NestedCommand = 4,   // in ( ... )
    Variable = 8,        // @name
    HexConstant = 16,    // a decimal digit, "x" or "X", hexadecimal digits
    BracketItem = 32,    // in [ ... ], an expression
};

// Offsets are zero-based into the script bytes. Quoted texts, nested
// commands, bracket items and variables cover what lies inside their
// delimiters, without the delimiters.
struct ScriptElement {
    int32_t Start = 0;
    int32_t End = 0; // inclusive; Start - 1 for an empty element
    int32_t Length = 0;
    ElementKind Kind = ElementKind::Word;
};

inline constexpr int32_t MaxElements = 64;

struct ParsedCommand {
    int32_t ElementCount = 0; // 0 for a block comment
    int32_t ErrorPosition = 0;
    // A parse error code; the dispatcher keeps its own markers here too.
    int32_t Status = 0;
    int32_t CommandId = 0;
    int32_t CommandStart = 0; // the "<", or the "(" of a nested command
    // The closing ">" or ")"; after a line-end error, the offset of the line end.
    int32_t CommandEnd = 0;
    int32_t CommandLength = 0;
    // Elements[0] is the command name.
    std::array<ScriptElement, MaxElements> Elements{};
    // The command's value while it runs as a nested expression component.
    HeapBlock Value;

    // A fresh record for the next parse, without clearing every element: a
    // parse writes each element before it counts it, and only the first is
    // read when none is counted (a block comment).
    void Clear()
    {
        ElementCount = ErrorPosition = Status = CommandId = 0;
        CommandStart = CommandEnd = CommandLength = 0;
        Elements[0] = ScriptElement{};
        Value = HeapBlock{};
    }
};

// Parses the command whose "<" is at start. For a nested command start is the
// first byte after its "(" and nested is true: ")" then closes the command.
// On false, the record's Status and ErrorPosition hold the first fault.
// "&" followed by line ends continues the command on the next line; a word
// continued that way keeps the break in its text and is never a number.
bool IsCompleteCommand(const QByteArray& script, int32_t start, ParsedCommand& record, bool nested);

// The lenient second parse after IsCompleteCommand, or the command it read,
// failed at start: rescues "<*" comments and the FILE and STATUSUPDATE
// commands, whose parameter is free text up to the next ">" (but not a text
// wholly in quotes, which the strict parse reads). When the text is none of
// these the record is left as the strict parse left it.
bool IsNaughtyCommand(const QByteArray& script, int32_t start, ParsedCommand& record);

// How many bytes a failed parse blames from its ErrorPosition: 0 (the one
// byte there), or for a line end inside a command everything from the
// command's start to the line end.
int32_t ParseErrorLength(const ParsedCommand& record);

// The offset of the first byte at or after from; -1 when there is none. The
// run loop calls it once per command: memchr without the general search
// around it, inlined.
inline int32_t FindScriptByte(const QByteArray& script, int32_t from, char byte)
{
    if (from < 0 || from >= script.size())
        return -1;
    const char* const bytes = script.constData();
    // Commands often follow one another directly.
    if (bytes[from] == byte)
        return from;
    const void* found = std::memchr(bytes + from, byte, size_t(script.size() - from));
    return found ? static_cast<int32_t>(static_cast<const char*>(found) - bytes) : -1;
}

// The offset of the first "<" (FindNextOB) or ">" (FindNextEB) at or after
// from; -1 when there is none.
inline int32_t FindNextOB(const QByteArray& script, int32_t from) { return FindScriptByte(script, from, '<'); }
inline int32_t FindNextEB(const QByteArray& script, int32_t from) { return FindScriptByte(script, from, '>'); }
// The first offset at or after from holding terminator followed by ">"; -1
// when there is none.
int32_t FindNextCharEB(const QByteArray& script, int32_t from, char terminator);

// The script bytes of an element or of a range, as text; the part of a range
// outside the script is left out.
QString GetReadableStringFromElement(const QByteArray& script, const ScriptElement& element);
QString GetReadableStringFromAddr(const QByteArray& script, int32_t start, int32_t length);
// The same with letter case folded, for matching keywords and options.
QString GetUCASEReadableStringFromAddr(const QByteArray& script, int32_t start, int32_t length);
QByteArray GetReadableByteArrayFromAddr(const QByteArray& script, int32_t start, int32_t length);

// True for "0x" or "0P" followed by hexadecimal digits only (none at all is
// allowed): the text form of a command id.
bool IsHexConstantText(const QString& text);

} // namespace script
