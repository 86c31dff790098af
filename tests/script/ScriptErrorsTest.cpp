#include "script/ScriptErrors.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using script::ErrorString;
using script::ScriptErrorMessage;
using script::ScriptErrorPlace;

TEST(ScriptErrorsTest, EveryCodeWithATextReadsItFollowedByError)
{
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {
        {0x1002, "Unrecognized command"},
        {0x1003, "Command invalid in simple mode"},
        {0x1004, "There was an internal"},
        {0x1006, "Too many parameters were provided"},
        {0x1007, "There was a computational overflow"},
        {0x1008, "Not enough parameters were provided"},
        {0x100C, "ENDLOOP without LOOP"},
        {0x100D, "LOOP without ENDLOOP"},
        {0x100E, "Resource not found"},
        {0x100F, "Value specified is below the minimum value for this parameter of this function"},
        {0x1010, "Value specified is above the maximum value for this parameter of this function"},
        {0x1011, "File not found"},
        {0x1012, "File creation"},
        {0x1013, "Output buffer too small for operation"},
        {0x1015, "Specified command is no longer available in Quorvel"},
        {0x1016, "The parameter was of the wrong type"},
        {0x1017, "Specified command is not valid with this communication port type"},
        {0x1018, "Device I/O"},
        {0x1019, "Disk full"},
        {0x101A, "Invalid configuration option"},
        {0x101B, "There was a computational underflow"},
        {0x101C, "Division by zero"},
        {0x101D, "EXITLOOP without LOOP"},
        {0x101E, "Operation not supported by current printer profile"},
        {0x101F, "END command without starter command (PRAGMA, TARGET, or RAW)"},
        {0x1020, "Script already in TARGET or PRAGMA mode"},
        {0x1021, "Subscript out of range"},
        {0x1023, "Invalid handle"},
        {0x1024, "NEXTLOOP without LOOP"},
        {0x1025, "END command not found (PRAGMA or RAW)"},
        {0x1026, "Malformed parameter"},
        {0x1027, "Invalid or duplicate key"},
        {0x1028, "Invalid regular expression"},
        {0x1029, "Requested access denied"},
        {0x102A, "Requested operation is not ready"},
        {0x102B, "Command not available"},
        {0x102C, "Not a regular file"},
        {0x102D, "Resource damaged"},
        {0x1100, "The parameter stack was blown (parser)"},
        {0x1101, "Duplicate space detected (parser)"},
        {0x1102, "Zero length command detected (parser)"},
        {0x1103, "Space must precede opening quote (parser)"},
        {0x1104, "Unterminated command (parser)"},
        {0x1105, "Invalid character in command (parser)"},
        {0x1106, "Space before closing bracket (parser)"},
        {0x1107, "Internal error: Parsed data was not a command (parser)"},
        {0x1108, "Previous command must be terminated"},
        {0x1109, "Space must precede the beginning of a new constant (parser)"},
        {0x110A, "Character invalid outside of expression (parser)"},
        {0x110B, "Space must precede the beginning of a new expression (parser)"},
        {0x110C, "Command must be terminated before new line (parser)"},
        {0x110D, "Else without If"},
        {0x110E, "EndIf without If"},
        {0x110F, "If without EndIf"},
        {0x1110, "Stack overflow"},
        {0x1111, "Stack underflow"},
        {0x1112, "Unknown operator"},
        {0x1113, "Invalid monadic operator"},
        {0x1114, "Invalid monadic dyadic"},
        {0x1115, "Syntax error"},
        {0x1116, "Missing quote"},
        {0x1117, "Missing bracket"},
        {0x1118, "Expression nesting too deep"},
        {0x1200, "Variable not yet declared"},
        {0x1201, "Variable already declared"},
        {0x1202, "Invalid character for variable name"},
        {0x1204, "Target is already defined and is not an alias"},
        {0x1205, "Varaibles starting with '.' are reserved and cannot be declared or destroyed"},
        {0x1206, "Reserved variables cannot be set unless they are an alias"},
        {0x1300, "Command cannot act as expression component"},
        {0x1301, "Memory allocation"},
        {0x1400, "Operation stack out of sync"},
        {0x1401, "Call stack too deep"},
        {0x1500, "External operation failed"},
        {0x1501, "External operation not supported"},
        {0x2000, "Specified printer profile not found"},
        {0x2001, "Specified width not supported by selected printer profile"},
        {0x2002, "Selected printer profile does not support widths"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorString(c.code), QString::fromLatin1(c.text) + QStringLiteral(" error")) << std::hex << c.code;
}

TEST(ScriptErrorsTest, SuccessAndCancelTakeNoSuffixAndUnlistedCodesAreUnknown)
{
    EXPECT_EQ(ErrorString(0), QStringLiteral("The operation completed successfully"));
    EXPECT_EQ(ErrorString(0x1001), QStringLiteral("The user canceled the operation"));
    for (const int32_t code : {0x1005, 0x1009, 0x100A, 0x100B, 0x1014, 0x1203, 0x1119, 0x3000, -1, INT32_MIN})
        EXPECT_EQ(ErrorString(code), QStringLiteral("There was an unknown error")) << code;
}

TEST(ScriptErrorsTest, WindowsErrorReadsTheSystemTextWithItsNumber)
{
    EXPECT_EQ(ErrorString(script::ErrWindows, 2), QStringLiteral("No such file or directory (Windows Error Code 2)"));
    EXPECT_EQ(ErrorString(script::ErrWindows, -77), QStringLiteral("(Unknown Error -77) (Windows Error Code -77)"));
    // Only that code reads the Windows error.
    EXPECT_EQ(ErrorString(script::ErrFileNotFound, 2), QStringLiteral("File not found error"));
}

TEST(ScriptErrorsTest, MessageGivesTheOffsetOrTheFunctionCall)
{
    const struct {
        ScriptErrorPlace place;
        const char* message;
    } cases[] = {
        {{script::ErrUnrecognizedCommand, 0, 17, false, 0, -1}, "Unrecognized command error at 17."},
        // The function fields do not count outside a function.
        {{script::ErrSyntax, 0, 0, false, 5, 100}, "Syntax error error at 0."},
        {{script::ErrDivisionByZero, 0, 40, true, 5, 100},
         "Within function call located at 40:\r\nDivision by zero error at offset 5 (physical location 105)."},
        {{script::ErrDivisionByZero, 0, 40, true, 5, -1},
         "Within function call located at 40:\r\nDivision by zero error at offset 5."},
        {{script::ErrWindows, 5, 3, true, 0, 0},
         "Within function call located at 3:\r\nPermission denied (Windows Error Code 5) at offset 0 (physical "
         "location 0)."},
        {{script::ErrInternal, 0, 1, true, INT32_MAX, INT32_MAX},
         "Within function call located at 1:\r\nThere was an internal error at offset 2147483647 (physical location "
         "4294967294)."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptErrorMessage(c.place), QString::fromLatin1(c.message)) << c.message;
}
