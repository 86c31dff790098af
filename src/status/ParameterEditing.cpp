#include "ParameterEditing.h"

#include "ParameterWire.h"
#include "RangeDecoder.h"
#include "printer/LeadingNumber.h"

#include <cmath>
#include <limits>

namespace {

const QString kInvalidValue = QStringLiteral("Invalid Value");
const QString kOutOfRange = QStringLiteral("Value Out of Range");
const QString kSeeDescription = QStringLiteral("Please check the description for the valid range for this value.");

Balloon Overflow() { return {QStringLiteral("Overflow Value"), kSeeDescription, false}; }

// The number a box's text begins with: infinite when the text is a number too
// large for any, 0 when it begins with none.
double BoxNumber(const QString& text)
{
    if (const auto number = printer::LeadingNumber(text))
        return *number;
    return printer::IsWholeNumber(text) ? std::numeric_limits<double>::infinity() : 0;
}

double ToTwoDecimals(double value) { return std::nearbyint(value * 100.0) / 100.0; }

bool FitsLong(double value)
{
    return std::isfinite(value) && value >= double(std::numeric_limits<int32_t>::min()) &&
           value <= double(std::numeric_limits<int32_t>::max());
}

} // namespace

ParameterEditing::ParameterEditing(const ParameterProfile& profile, ParameterValueTable& values)
    : m_profile(profile),
      m_values(values)
{
}

int32_t ParameterEditing::Bits(int32_t number) const
{
    const ParameterDefinition& parameter = m_profile.Parameter(number);
    if (parameter.Is16Bit || parameter.IsTwoByte)
        return 16;
    return parameter.IsFourByte ? 32 : 8;
}

double ParameterEditing::UnitFactor(int32_t number, int32_t unit) const
{
    const ParameterDefinition& parameter = m_profile.Parameter(number);
    if (unit < 1 || unit >= parameter.Units.size() || parameter.Units.at(unit).Factor == 0)
        return 1;
    return parameter.Units.at(unit).Factor;
}

double ParameterEditing::Value(int32_t number) const { return m_values.at(size_t(number)); }

bool ParameterEditing::Allowed(int32_t number, double value, int32_t bits) const
{
    return RangeDecoder(m_profile.Parameter(number).ValidRange, value, bits, EnforceLimits);
}

ParameterView ParameterEditing::View(int32_t number, int32_t unit) const
{
    const ParameterDefinition& parameter = m_profile.Parameter(number);
    ParameterView view;
    view.Byte = m_values.at(size_t(number));
    view.Resulting = view.Byte;
    if (parameter.Is16Bit)
        view.Resulting = std::nearbyint(256.0 * Value(parameter.HighParm) + Value(parameter.LowParm));
    view.Shown = parameter.HasUnits ? ToTwoDecimals(view.Resulting / UnitFactor(number, unit)) : view.Resulting;
    return view;
}

ParameterEditing::ValueTyped ParameterEditing::TypeValue(int32_t number, const QString& text, int32_t unit)
{
    const ParameterDefinition& parameter = m_profile.Parameter(number);
    ValueTyped typed;
    if (!printer::IsWholeNumber(text)) {
        typed.Refused = Balloon{kInvalidValue, QStringLiteral("This field may only contain numeric values.")};
        return typed;
    }
    double value = BoxNumber(text);
    if (parameter.HasUnits)
        value = std::floor(ToTwoDecimals(value * UnitFactor(number, unit)));
    if (!FitsLong(value)) {
        typed.Refused = Overflow();
        return typed;
    }
    if (!Allowed(number, value, parameter.Is16Bit ? 16 : Bits(number))) {
        typed.Refused = Balloon{kInvalidValue, kSeeDescription};
        return typed;
    }
    typed.ResultingText = ParameterWire::Decimal(value);
    if (!parameter.Is16Bit) {
        m_values.at(size_t(number)) = value;
        typed.ByteText = typed.ResultingText;
        return typed;
    }
    const double whole = std::nearbyint(value);
    const double high = std::trunc(whole / 256.0);
    const double low = std::fmod(whole, 256.0);
    m_values.at(size_t(parameter.HighParm)) = high;
    m_values.at(size_t(parameter.LowParm)) = low;
    typed.ByteText = ParameterWire::Decimal(number == parameter.HighParm ? high : low);
    return typed;
}

ParameterEditing::ByteTyped ParameterEditing::TypeByte(int32_t number, const QString& text)
{
    const ParameterDefinition& parameter = m_profile.Parameter(number);
    ByteTyped typed;
    const double byte = std::nearbyint(BoxNumber(text));
    if (byte < std::numeric_limits<int16_t>::min() || byte > std::numeric_limits<int16_t>::max()) {
        typed.Refused = Overflow();
        return typed;
    }
    if (!printer::IsWholeNumber(text) || byte < 0 || byte > 255) {
        typed.Refused =
            Balloon{kInvalidValue, QStringLiteral("This field may only contain numeric values from 0 to 255.")};
        return typed;
    }
    typed.KeepFocus = true;
    if (!parameter.Is16Bit) {
        if (Allowed(number, byte, 8))
            m_values.at(size_t(number)) = byte;
        else
            typed.Refused = Balloon{kOutOfRange, QStringLiteral("The valid range for this value is ") +
                                                     parameter.ValidRange + QLatin1Char('.')};
        return typed;
    }
    // A byte that is neither half of its pair is tested as a high byte beside a low byte of 0.
    const bool high = number == parameter.HighParm;
    const bool low = !high && number == parameter.LowParm;
    const double fixed = high ? Value(parameter.LowParm) : low ? 256.0 * Value(parameter.HighParm) : 0;
    const double full = high ? byte * 256.0 + fixed : low ? fixed + byte : 0;
    if (Allowed(number, std::nearbyint(full), 16))
        m_values.at(size_t(number)) = byte;
    else
        typed.Refused = Balloon{kOutOfRange, ScanText(number, !low, fixed)};
    return typed;
}

QString ParameterEditing::ScanText(int32_t number, bool highSide, double fixed) const
{
    int32_t first = 0;
    int32_t last = 255;
    bool previous = false;
    for (int32_t byte = 0; byte <= 255; ++byte) {
        const double candidate = highSide ? byte * 256.0 + fixed : fixed + byte;
        const bool allowed = Allowed(number, std::nearbyint(candidate), 16);
        if (allowed && !previous)
            first = byte;
        if (!allowed && previous)
            last = byte - 1;
        previous = allowed;
    }
    return QStringLiteral("The valid range for this value is ") + m_profile.Parameter(number).ValidRange +
           QStringLiteral(". You are currently editing the ") +
           (highSide ? QStringLiteral("high") : QStringLiteral("low")) +
           QStringLiteral(" byte of a 16-bit value, so the current valid range is %1-%2.").arg(first).arg(last);
}

void ParameterEditing::PickListValue(int32_t number, double value) { m_values.at(size_t(number)) = value; }

void ParameterEditing::SetBitState(int32_t number, int32_t bit, bool on)
{
    if (bit < 0 || bit > 31)
        return;
    const double current = m_values.at(size_t(number));
    if (!std::isfinite(current))
        return;
    auto whole = int64_t(std::nearbyint(current));
    const int64_t mask = int64_t(1) << bit;
    whole = on ? (whole | mask) : (whole & ~mask);
    m_values.at(size_t(number)) = double(whole);
}

void ParameterEditing::ApplySet(const SetDefinition& set)
{
    for (size_t number = 0; number < m_values.size(); ++number)
        if (set.Used.at(number))
            m_values.at(number) = set.Value.at(number);
}
