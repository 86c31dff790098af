#pragma once
// The status codes a script run ends with, their texts and the text of the
// script error box.

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace script {

enum ScriptError : int32_t {
    ScriptSuccess = 0,
    ErrCanceled = 0x1001,
    ErrUnrecognizedCommand = 0x1002,
    ErrInvalidInSimpleMode = 0x1003,
    ErrInternal = 0x1004,
    ErrTooManyParameters = 0x1006,
    ErrOverflow = 0x1007,
    ErrNotEnoughParameters = 0x1008,
    ErrEndLoopWithoutLoop = 0x100C,
    ErrLoopWithoutEndLoop = 0x100D,
    ErrResourceNotFound = 0x100E,
    ErrBelowMinimum = 0x100F,
    ErrAboveMaximum = 0x1010,
    ErrFileNotFound = 0x1011,
    ErrFileCreation = 0x1012,
    ErrOutputBufferTooSmall = 0x1013,
    ErrCommandNoLongerAvailable = 0x1015,
    ErrWrongParameterType = 0x1016,
    ErrInvalidForPortType = 0x1017,
    ErrDeviceIO = 0x1018,
    ErrDiskFull = 0x1019,
    ErrInvalidConfigurationOption = 0x101A,
    ErrUnderflow = 0x101B,
    ErrDivisionByZero = 0x101C,
    ErrExitLoopWithoutLoop = 0x101D,
    ErrNotSupportedByProfile = 0x101E,
    ErrEndWithoutStarter = 0x101F,
    ErrAlreadyInTargetOrPragma = 0x1020,
    ErrSubscriptOutOfRange = 0x1021,
    ErrWindows = 0x1022, // the text is that of the accompanying Windows error
    ErrInvalidHandle = 0x1023,
    ErrNextLoopWithoutLoop = 0x1024,
    ErrEndNotFound = 0x1025,
    ErrMalformedParameter = 0x1026,
    ErrInvalidKey = 0x1027,
    ErrInvalidRegularExpression = 0x1028,
    ErrAccessDenied = 0x1029,
    ErrNotReady = 0x102A,
    // The command is known, but this build does not carry it out yet.
    ErrCommandNotAvailable = 0x102B,
    // The name is there, but is a device, a FIFO or the like, which is never read.
    ErrNotRegularFile = 0x102C,
    // The stored file's data cannot be unpacked: the compressed form is damaged,
    // or declares more than its stream can hold.
    ErrResourceDamaged = 0x102D,
    ErrTooManyElements = 0x1100,
    ErrDuplicateSpace = 0x1101,
    ErrZeroLengthCommand = 0x1102,
    ErrQuoteNotAfterSpace = 0x1103,
    ErrUnterminatedCommand = 0x1104,
    ErrInvalidCharacter = 0x1105,
    ErrSpaceBeforeClosingBracket = 0x1106,
    ErrNotACommand = 0x1107,
    ErrPreviousCommandUnterminated = 0x1108,
    ErrConstantNotAfterSpace = 0x1109,
    ErrCharacterOutsideExpression = 0x110A,
    ErrExpressionNotAfterSpace = 0x110B,
    ErrLineEndInCommand = 0x110C,
    ErrElseWithoutIf = 0x110D,
    ErrEndIfWithoutIf = 0x110E,
    ErrIfWithoutEndIf = 0x110F,
    ErrStackOverflow = 0x1110,
    ErrStackUnderflow = 0x1111,
    ErrUnknownOperator = 0x1112,
    ErrInvalidMonadicOperator = 0x1113,
    ErrInvalidMonadicDyadic = 0x1114,
    ErrSyntax = 0x1115,
    ErrMissingQuote = 0x1116,
    ErrMissingBracket = 0x1117,
    // Parentheses and prefix operators nested past the evaluator's limit.
    ErrNestingTooDeep = 0x1118,
    ErrVariableNotDeclared = 0x1200,
    ErrVariableAlreadyDeclared = 0x1201,
    ErrInvalidVariableName = 0x1202,
    ErrTargetNotAlias = 0x1204,
    ErrReservedVariableName = 0x1205,
    ErrReservedVariableNotAlias = 0x1206,
    ErrNotExpressionComponent = 0x1300,
    ErrMemoryAllocation = 0x1301,
    ErrOperationStackOutOfSync = 0x1400,
    ErrCallStackTooDeep = 0x1401,
    ErrExternalFailed = 0x1500,
    ErrExternalNotSupported = 0x1501,
    ErrProfileNotFound = 0x2000,
    ErrWidthNotSupported = 0x2001,
    ErrProfileWithoutWidths = 0x2002,
};

// The text of a status; windowsError is only read for ErrWindows. Codes
// without a text of their own read "There was an unknown error".
QString ErrorString(int32_t code, int32_t windowsError = 0);

// Where the last error of a run happened, as the processor records it.
struct ScriptErrorPlace {
    int32_t Code = 0;
    int32_t WindowsError = 0;
    // Offset of the failing command, or of the outermost call when the error
    // happened inside a user function.
    int32_t Location = 0;
    bool WasInFunction = false;
    int32_t OffsetInFunction = 0;
    // Offset of the function's text in the script; -1 when unknown.
    int32_t FunctionPosition = -1;
};

// The message of the script error box.
QString ScriptErrorMessage(const ScriptErrorPlace& place);

// The command from its opening to its closing bracket (both offsets in the
// script) as one line for a message, its blanks run together and a long one
// cut short; empty when the range is not in the script.
QString FailingCommandText(QByteArrayView script, int32_t start, int32_t end);

} // namespace script
