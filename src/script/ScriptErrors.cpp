#include "script/ScriptErrors.h"

#include "core/mdlError.h"
#include "platform/CodePage1252.h"

#include <algorithm>
#include <iterator>

namespace script {

namespace {

// Enough to recognise the command by; its place in the script shows the rest.
constexpr qsizetype kLongestCommandText = 80;

struct ErrorText {
    int32_t code;
    const char* text;
};

// Each text is followed by " error" when shown.
constexpr ErrorText kErrorTexts[] = {
    {ErrUnrecognizedCommand, "Unrecognized command"},
    {ErrInvalidInSimpleMode, "Command invalid in simple mode"},
    {ErrInternal, "There was an internal"},
    {ErrTooManyParameters, "Too many parameters were provided"},
    {ErrOverflow, "There was a computational overflow"},
    {ErrNotEnoughParameters, "Not enough parameters were provided"},
    {ErrEndLoopWithoutLoop, "ENDLOOP without LOOP"},
    {ErrLoopWithoutEndLoop, "LOOP without ENDLOOP"},
    {ErrResourceNotFound, "Resource not found"},
    {ErrBelowMinimum, "Value specified is below the minimum value for this parameter of this function"},
    {ErrAboveMaximum, "Value specified is above the maximum value for this parameter of this function"},
    {ErrFileNotFound, "File not found"},
    {ErrFileCreation, "File creation"},
    {ErrOutputBufferTooSmall, "Output buffer too small for operation"},
    {ErrCommandNoLongerAvailable, "Specified command is no longer available in Quorvel"},
    {ErrWrongParameterType, "The parameter was of the wrong type"},
    {ErrInvalidForPortType, "Specified command is not valid with this communication port type"},
    {ErrDeviceIO, "Device I/O"},
    {ErrDiskFull, "Disk full"},
    {ErrInvalidConfigurationOption, "Invalid configuration option"},
    {ErrUnderflow, "There was a computational underflow"},
    {ErrDivisionByZero, "Division by zero"},
    {ErrExitLoopWithoutLoop, "EXITLOOP without LOOP"},
    {ErrNotSupportedByProfile, "Operation not supported by current printer profile"},
    {ErrEndWithoutStarter, "END command without starter command (PRAGMA, TARGET, or RAW)"},
    {ErrAlreadyInTargetOrPragma, "Script already in TARGET or PRAGMA mode"},
    {ErrSubscriptOutOfRange, "Subscript out of range"},
    {ErrInvalidHandle, "Invalid handle"},
    {ErrNextLoopWithoutLoop, "NEXTLOOP without LOOP"},
    {ErrEndNotFound, "END command not found (PRAGMA or RAW)"},
    {ErrMalformedParameter, "Malformed parameter"},
    {ErrInvalidKey, "Invalid or duplicate key"},
    {ErrInvalidRegularExpression, "Invalid regular expression"},
    {ErrAccessDenied, "Requested access denied"},
    {ErrNotReady, "Requested operation is not ready"},
    {ErrCommandNotAvailable, "Command not available"},
    {ErrNotRegularFile, "Not a regular file"},
    {ErrResourceDamaged, "Resource damaged"},
    {ErrTooManyElements, "The parameter stack was blown (parser)"},
    {ErrDuplicateSpace, "Duplicate space detected (parser)"},
    {ErrZeroLengthCommand, "Zero length command detected (parser)"},
    {ErrQuoteNotAfterSpace, "Space must precede opening quote (parser)"},
    {ErrUnterminatedCommand, "Unterminated command (parser)"},
    {ErrInvalidCharacter, "Invalid character in command (parser)"},
    {ErrSpaceBeforeClosingBracket, "Space before closing bracket (parser)"},
    {ErrNotACommand, "Internal error: Parsed data was not a command (parser)"},
    {ErrPreviousCommandUnterminated, "Previous command must be terminated"},
    {ErrConstantNotAfterSpace, "Space must precede the beginning of a new constant (parser)"},
    {ErrCharacterOutsideExpression, "Character invalid outside of expression (parser)"},
    {ErrExpressionNotAfterSpace, "Space must precede the beginning of a new expression (parser)"},
    {ErrLineEndInCommand, "Command must be terminated before new line (parser)"},
    {ErrElseWithoutIf, "Else without If"},
    {ErrEndIfWithoutIf, "EndIf without If"},
    {ErrIfWithoutEndIf, "If without EndIf"},
    {ErrStackOverflow, "Stack overflow"},
    {ErrStackUnderflow, "Stack underflow"},
    {ErrUnknownOperator, "Unknown operator"},
    {ErrInvalidMonadicOperator, "Invalid monadic operator"},
    {ErrInvalidMonadicDyadic, "Invalid monadic dyadic"},
    {ErrSyntax, "Syntax error"},
    {ErrMissingQuote, "Missing quote"},
    {ErrMissingBracket, "Missing bracket"},
    {ErrNestingTooDeep, "Expression nesting too deep"},
    {ErrVariableNotDeclared, "Variable not yet declared"},
    {ErrVariableAlreadyDeclared, "Variable already declared"},
    {ErrInvalidVariableName, "Invalid character for variable name"},
    {ErrTargetNotAlias, "Target is already defined and is not an alias"},
    {ErrReservedVariableName, "Varaibles starting with '.' are reserved and cannot be declared or destroyed"},
    {ErrReservedVariableNotAlias, "Reserved variables cannot be set unless they are an alias"},
    {ErrNotExpressionComponent, "Command cannot act as expression component"},
    {ErrMemoryAllocation, "Memory allocation"},
    {ErrOperationStackOutOfSync, "Operation stack out of sync"},
    {ErrCallStackTooDeep, "Call stack too deep"},
    {ErrExternalFailed, "External operation failed"},
    {ErrExternalNotSupported, "External operation not supported"},
    {ErrProfileNotFound, "Specified printer profile not found"},
    {ErrWidthNotSupported, "Specified width not supported by selected printer profile"},
    {ErrProfileWithoutWidths, "Selected printer profile does not support widths"},
};

} // namespace

QString ErrorString(int32_t code, int32_t windowsError)
{
    switch (code) {
    case ScriptSuccess:
        return QStringLiteral("The operation completed successfully");
    case ErrCanceled:
        return QStringLiteral("The user canceled the operation");
    case ErrWindows:
        return mdlError::GetErrorText(windowsError) + QStringLiteral(" (Windows Error Code ") +
               QString::number(windowsError) + QLatin1Char(')');
    }
    const auto* found = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                                     [code](const ErrorText& entry) { return entry.code == code; });
    const char* text = found != std::end(kErrorTexts) ? found->text : "There was an unknown";
    return QString::fromLatin1(text) + QStringLiteral(" error");
}

QString ScriptErrorMessage(const ScriptErrorPlace& place)
{
    const QString text = ErrorString(place.Code, place.WindowsError);
    if (!place.WasInFunction)
        return text + QStringLiteral(" at ") + QString::number(place.Location) + QLatin1Char('.');

    const QString message = QStringLiteral("Within function call located at ") + QString::number(place.Location) +
                            QStringLiteral(":\r\n") + text + QStringLiteral(" at offset ") +
                            QString::number(place.OffsetInFunction);
    if (place.FunctionPosition == -1)
        return message + QLatin1Char('.');
    // Both offsets come from the processor's records; their sum may not fit 32 bits.
    const qint64 physical = qint64(place.FunctionPosition) + place.OffsetInFunction;
    return message + QStringLiteral(" (physical location ") + QString::number(physical) + QStringLiteral(").");
}

QString FailingCommandText(QByteArrayView script, int32_t start, int32_t end)
{
    if (start < 0 || end < start || end >= script.size())
        return {};
    const QString text = platform::FromCp1252(script.sliced(start, end - start + 1).toByteArray()).simplified();
    if (text.size() <= kLongestCommandText)
        return text;
    return text.left(kLongestCommandText - 3) + QStringLiteral("...");
}

} // namespace script
