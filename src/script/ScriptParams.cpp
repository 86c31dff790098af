#include "script/ScriptParams.h"

#include "platform/CodePage1252.h"
#include "script/ScriptErrors.h"

#include <algorithm>

namespace script {

namespace {

bool CheckRange(double Value, double Min, double Max, int32_t& Status, int32_t above, int32_t below)
{
    if (Value > Max)
        Status = above;
    else if (Value < Min)
        Status = below;
    else
        return true;
    return false;
}

} // namespace

bool CheckValueRange(double Value, double Min, double Max, int32_t& Status)
{
    return CheckRange(Value, Min, Max, Status, ErrAboveMaximum, ErrBelowMinimum);
}

bool CheckResultRange(double Value, double Min, double Max, int32_t& Status)
{
    return CheckRange(Value, Min, Max, Status, ErrOverflow, ErrUnderflow);
}

double GetDoubleFromByteArray(QByteArrayView bytes, double Maximum, int32_t& Status)
{
    double value = 0;
    if (bytes.size() <= 4) {
        for (const char byte : bytes)
            value = value * 256 + uint8_t(byte);
    }
    Status = bytes.size() > 4 || value > Maximum ? ErrOverflow : 0;
    return Status == 0 ? value : 0;
}

double GetDoubleFromString(const QString& text, double Maximum, int32_t& Status)
{
    return GetDoubleFromByteArray(platform::ToCp1252(text), Maximum, Status);
}

QByteArray SelectRange(const QByteArray& bytes, int32_t Start, int32_t& Count)
{
    const qsizetype from = Start == 0 ? 0 : qsizetype(Start) - 1;
    if (from < 0 || Count < 0 || from >= bytes.size()) {
        Count = 0;
        return {};
    }
    const qsizetype left = bytes.size() - from;
    const qsizetype taken = Count == 0 ? left : std::min<qsizetype>(Count, left);
    Count = int32_t(taken);
    return bytes.sliced(from, taken);
}

} // namespace script
