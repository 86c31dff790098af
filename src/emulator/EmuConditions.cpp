#include "EmuConditions.h"

#include "clsEmulator.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

EmuConditions EmuConditions::Read(const clsEmulator& emulator)
{
    EmuConditions conditions;
    for (int32_t code : ErrorCodes)
        conditions.Errors[code] = emulator.ErrorStatus(code);
    for (int32_t code : OneTimeCodes)
        if (emulator.ErrorStatus(code))
            conditions.OneTime = code;
    conditions.Sensors = emulator.SensorStatus();
    conditions.HeadTemp = emulator.HeadTemp();
    return conditions;
}

void EmuConditions::Apply(clsEmulator& emulator) const
{
    for (const auto& [code, on] : Errors)
        emulator.SetErrorStatus(code, on);
    if (OneTime != 0)
        emulator.SetErrorStatus(OneTime, true);
    else
        for (int32_t code : OneTimeCodes)
            emulator.SetErrorStatus(code, false);
    for (int32_t bit = clsEmulator::WideMediaGuide; bit <= clsEmulator::FeedButton; bit <<= 1) {
        if (Sensors & bit)
            emulator.SetSensor(bit);
        else
            emulator.ClearSensor(bit);
    }
    emulator.SetHeadTemp(int32_t(std::clamp(std::nearbyint(HeadTemp), -1e9, 1e9)));
}

double EmuConditions::LeadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+))"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}
