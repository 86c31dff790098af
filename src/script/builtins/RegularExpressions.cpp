#include "script/builtins/BuiltinCommands.h"

#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/ScriptRegExp.h"
#include "script/clsScriptCommandServices.h"

namespace script::builtins {
namespace {

// Every pattern the engine refuses is the script's error, marked at the pattern.
int32_t RegExpFault(clsScriptCommandServices& Services, ScriptRegExp::Outcome outcome, const ScriptElement& pattern)
{
    switch (outcome) {
    case ScriptRegExp::Outcome::Done:
        return 0;
    case ScriptRegExp::Outcome::InvalidPattern:
    case ScriptRegExp::Outcome::TooComplex:
        return ErrorAt(Services, pattern, ErrInvalidRegularExpression);
    case ScriptRegExp::Outcome::TooLong:
        break;
    }
    return ErrorAt(Services, pattern, ErrMemoryAllocation);
}

int32_t SetPattern(clsScriptCommandServices& Services, const QString& pattern, const ScriptElement& element,
                   bool ignoreCase)
{
    return RegExpFault(Services, Services.RegularExpression().SetPattern(pattern, ignoreCase), element);
}

} // namespace

int32_t ExecRegTest(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(3, 3, record, Status))
        return Status;
    const QString pattern = TextParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    const QString subject = TextParm(Services, record, 2, Status);
    if (Status != 0 || (Status = SetPattern(Services, pattern, record.Elements[1], false)) != 0)
        return Status;
    bool matched = false;
    if ((Status = RegExpFault(Services, Services.RegularExpression().Test(subject, matched), record.Elements[1])) != 0)
        return Status;
    return EmitTruth(Services, matched, record, Status);
}

int32_t ExecRegReplace(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(4, 6, record, Status))
        return Status;
    QString texts[3];
    for (int32_t n = 1; n <= 3; ++n) {
        texts[n - 1] = TextParm(Services, record, n, Status);
        if (Status != 0)
            return Status;
    }
    const bool global = record.ElementCount < 5 || NumberParm(Services, record, 4, 0, kMaxSigned, Status) != 0;
    if (Status != 0)
        return Status;
    const bool ignoreCase = record.ElementCount == 6 && NumberParm(Services, record, 5, 0, kMaxSigned, Status) != 0;
    if (Status != 0 || (Status = SetPattern(Services, texts[0], record.Elements[1], ignoreCase)) != 0)
        return Status;
    QString result;
    Status =
        RegExpFault(Services, Services.RegularExpression().Replace(texts[1], texts[2], global, MaxBlockLength, result),
                    record.Elements[1]);
    return Status == 0 ? Services.EmitString(result, record, Status) : Status;
}

} // namespace script::builtins
