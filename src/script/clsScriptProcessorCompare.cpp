#include "script/clsScriptProcessor.h"

#include "platform/CodePage1252.h"
#include "script/ScriptArithmetic.h"
#include "script/ScriptErrors.h"
#include "script/ScriptHandler.h"

using namespace script;

namespace {

constexpr double kMaxSigned = 2147483647.0;

} // namespace

int32_t clsScriptProcessor::Equality(ParsedCommand& record, bool equal)
{
    int32_t status = 0;
    if (!CheckParmCount(3, 3, record, status))
        return status;
    const QByteArray a = BytesParm(record, 1, status);
    if (status != 0)
        return status;
    const QByteArray b = BytesParm(record, 2, status);
    return status == 0 ? CompleteCommandFromTruth((a == b) == equal, record, status) : status;
}

int32_t clsScriptProcessor::ExecIsEqual(ParsedCommand& record)
{
    return Equality(record, true);
}

int32_t clsScriptProcessor::ExecIsNotEqual(ParsedCommand& record)
{
    return Equality(record, false);
}

// ISLESSER is ISGREATER with the operands exchanged; the second is then read first.
int32_t clsScriptProcessor::Order(ParsedCommand& record, bool lesser)
{
    int32_t status = 0;
    if (!CheckParmCount(3, 3, record, status))
        return status;
    const QByteArray a = BytesParm(record, lesser ? 2 : 1, status);
    if (status != 0)
        return status;
    const QByteArray b = BytesParm(record, lesser ? 1 : 2, status);
    return status == 0 ? CompleteCommandFromTruth(BytesGreater(a, b), record, status) : status;
}

int32_t clsScriptProcessor::ExecIsGreater(ParsedCommand& record)
{
    return Order(record, false);
}

int32_t clsScriptProcessor::ExecIsLesser(ParsedCommand& record)
{
    return Order(record, true);
}

// Every pattern the engine refuses is the script's error, marked at the pattern.
int32_t clsScriptProcessor::SetRegExPattern(const QString& pattern, const ScriptElement& element, bool ignoreCase)
{
    return RegExpFault(m_regExp.SetPattern(pattern, ignoreCase), element);
}

int32_t clsScriptProcessor::RegExpFault(clsScriptRegExp::Outcome outcome, const ScriptElement& pattern)
{
    switch (outcome) {
    case clsScriptRegExp::Outcome::Done:
        return 0;
    case clsScriptRegExp::Outcome::InvalidPattern:
    case clsScriptRegExp::Outcome::TooComplex:
        return ErrorAt(pattern, ErrInvalidRegularExpression);
    case clsScriptRegExp::Outcome::TooLong:
        break;
    }
    return ErrorAt(pattern, ErrMemoryAllocation);
}

int32_t clsScriptProcessor::ExecRegTest(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(3, 3, record, status))
        return status;
    const QString pattern = TextParm(record, 1, status);
    if (status != 0)
        return status;
    const QString subject = TextParm(record, 2, status);
    if (status != 0 || (status = SetRegExPattern(pattern, record.Elements[1], false)) != 0)
        return status;
    bool matched = false;
    if ((status = RegExpFault(m_regExp.Test(subject, matched), record.Elements[1])) != 0)
        return status;
    return CompleteCommandFromTruth(matched, record, status);
}

int32_t clsScriptProcessor::ExecRegReplace(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(4, 6, record, status))
        return status;
    QString texts[3];
    for (int32_t n = 1; n <= 3; ++n) {
        texts[n - 1] = TextParm(record, n, status);
        if (status != 0)
            return status;
    }
    const bool global = record.ElementCount < 5 || NumberParm(record, 4, 0, kMaxSigned, status) != 0;
    if (status != 0)
        return status;
    const bool ignoreCase = record.ElementCount == 6 && NumberParm(record, 5, 0, kMaxSigned, status) != 0;
    if (status != 0 || (status = SetRegExPattern(texts[0], record.Elements[1], ignoreCase)) != 0)
        return status;
    QString result;
    status = RegExpFault(m_regExp.Replace(texts[1], texts[2], global, MaxBlockLength, result), record.Elements[1]);
    return status == 0 ? XCMD_CompleteCommandFromString(result, record, status) : status;
}
