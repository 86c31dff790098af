#include "CalibrationParameters.h"

std::optional<int32_t> CalibrationParameters::DeclaredLength(const QByteArray& reply)
{
    if (reply.size() < 2)
        return std::nullopt;
    return uint8_t(reply.at(0)) * 256 + uint8_t(reply.at(1));
}

std::optional<CalibrationParameters> CalibrationParameters::FromReply(const QByteArray& reply)
{
    if (reply.size() - 2 < kMinimumCount)
        return std::nullopt;
    CalibrationParameters parameters;
    parameters.m_values = reply.mid(2);
    return parameters;
}

uint8_t CalibrationParameters::Value(int32_t number) const
{
    return number >= 1 && number <= Count() ? uint8_t(m_values.at(number - 1)) : 0;
}

void CalibrationParameters::SetValue(int32_t number, uint8_t value)
{
    if (number >= 1 && number <= Count())
        m_values[number - 1] = char(value);
}

namespace CalibrationParameterList {

QList<CalibrationParameterRow> Rows(bool sensorParameters)
{
    QList<CalibrationParameterRow> rows = {
        {35, QStringLiteral("BM Mode")},
        {36, QStringLiteral("Document Mode")},
        {37, QStringLiteral("Fixed Length High Byte")},
        {38, QStringLiteral("Fixed Length Low Byte")},
        {39, QStringLiteral("Max BM Length")},
        {40, QStringLiteral("Min BM Length")},
        {51, QStringLiteral("Blackmark Level")},
        {57, QStringLiteral("System")},
        {58, QStringLiteral("Out Of Paper Level")},
    };
    if (sensorParameters)
        rows += {{61, QStringLiteral("Sensor Mode")},
                 {62, QStringLiteral("Sensor Mask")},
                 {63, QStringLiteral("Force BM Mode")}};
    return rows;
}

QList<int32_t> Changed(const CalibrationParameters& before, const CalibrationParameters& after, bool sensorParameters)
{
    QList<int32_t> changed;
    for (const CalibrationParameterRow& row : Rows(sensorParameters))
        if (before.Value(row.number) != after.Value(row.number))
            changed.append(row.number);
    return changed;
}

} // namespace CalibrationParameterList

namespace CalibrationCommands {

QByteArray SetParameter(uint8_t number, uint8_t value)
{
    return QByteArray("\x1b\x26\x50", 3) + char(number) + char(value);
}

} // namespace CalibrationCommands
