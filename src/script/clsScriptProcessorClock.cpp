#include "script/clsScriptProcessor.h"

#include "script/ScriptClock.h"
#include "script/ScriptErrors.h"
#include "script/ScriptValues.h"

#include <algorithm>

using namespace script;

namespace {

constexpr double kMaxWidth = 4;

} // namespace

// The clock is read once, so that the parts of one text belong to one moment.
int32_t clsScriptProcessor::DateOrTime(ParsedCommand& record, QString (*text)(const QDateTime& moment, int32_t form))
{
    int32_t status = 0;
    if (!CheckParmCount(1, 2, record, status))
        return status;
    const double form = record.ElementCount == 2 ? NumberParm(record, 1, 0, MaxDateTimeForm, status) : 0;
    if (status != 0)
        return status;
    return XCMD_CompleteCommandFromString(text(m_clock(), int32_t(form)), record, status);
}

int32_t clsScriptProcessor::ExecDate(ParsedCommand& record)
{
    return DateOrTime(record, [](const QDateTime& moment, int32_t form) { return DateText(moment.date(), form); });
}

int32_t clsScriptProcessor::ExecTime(ParsedCommand& record)
{
    return DateOrTime(record, [](const QDateTime& moment, int32_t form) { return TimeText(moment.time(), form); });
}

int32_t clsScriptProcessor::ExecTickCount(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNoParms(record, status))
        return status;
    return XCMD_CompleteCommandFromDouble(double(TickCount()), record, status);
}

// A limit; or low and high, in the width of the greater; or low, high and a width.
int32_t clsScriptProcessor::ExecRandom(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(2, 4, record, status))
        return status;
    const double givenWidth = record.ElementCount == 4 ? NumberParm(record, 3, 1, kMaxWidth, status) : 0;
    if (status != 0)
        return status;
    const double first = NumberParm(record, 1, 0, MaxUnsignedValue, status);
    if (status != 0)
        return status;
    if (record.ElementCount == 2) {
        return XCMD_CompleteCommandFromDouble(RandomBelow(RandomFraction(), first), record, status);
    }
    const double second = NumberParm(record, 2, 0, MaxUnsignedValue, status);
    if (status != 0)
        return status;
    const int32_t width = givenWidth != 0 ? int32_t(givenWidth) : ByteWidth(std::max(first, second));
    const double value = RandomBetween(RandomFraction(), first, second);
    return XCMD_CompleteCommandFromByteArray(GetByteArrayFromDouble(value, width), record, status);
}
