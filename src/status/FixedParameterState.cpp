#include "FixedParameterState.h"

#include "printer/LeadingNumber.h"

#include <cmath>

using namespace FixedParameterTable;

void FixedParameterState::Load()
{
    m_values.fill(0);
    m_choices.fill(kNoChoice);
    for (int32_t number = 1; number <= kNewFirmwareCount; ++number) {
        ShowListParameter(number);
        if (const auto value = LoadDefault(number))
            m_values[size_t(number)] = *value;
    }
    m_newFirmware = false;
}

int32_t FixedParameterState::ListedCount() const { return m_newFirmware ? kNewFirmwareCount : kOldFirmwareCount; }

std::optional<int32_t> FixedParameterState::ShowListParameter(int32_t number)
{
    const QList<ListEntry> entries = ValueList(number);
    if (entries.isEmpty())
        return std::nullopt;
    const int32_t wanted = m_choices[size_t(number)] == kNoChoice ? ListDefault(number) : m_choices[size_t(number)];
    int32_t index = 0;
    for (int32_t entry = 0; entry < entries.size(); ++entry)
        if (entries[entry].Value == wanted) {
            index = entry;
            break;
        }
    Pick(number, index);
    return index;
}

void FixedParameterState::Pick(int32_t number, int32_t index)
{
    const QList<ListEntry> entries = ValueList(number);
    if (index < 0 || index >= entries.size())
        return;
    m_values[size_t(number)] = entries[index].Value;
    m_choices[size_t(number)] = entries[index].Value;
}

void FixedParameterState::SetBits(int32_t number, uint8_t boxes)
{
    if (KindOf(number) == Kind::Bits)
        m_values[size_t(number)] = ByteFromBits(number, boxes);
}

std::optional<QString> FixedParameterState::Type(int32_t number, const QString& text)
{
    const auto range = RangeOf(number, m_values);
    if (!range)
        return std::nullopt;
    const double value = printer::IsWholeNumber(text) ? printer::LeadingValue(text) : std::nan("");
    if (!(value >= range->Minimum && value <= range->Maximum))
        return range->Message;
    if (FixedText(number))
        return std::nullopt;
    const auto whole = uint8_t(std::nearbyint(value));
    m_values[size_t(number)] = KindOf(number) == Kind::Bits ? ByteFromBits(number, whole) : whole;
    return std::nullopt;
}

void FixedParameterState::SetOneDefault(int32_t number)
{
    if (!InTable(number))
        return;
    if (const auto value = FixedParameterTable::SetOneDefault(number)) {
        m_values[size_t(number)] = *value;
        return;
    }
    if (KindOf(number) == Kind::List)
        m_choices[size_t(number)] = kNoChoice;
    m_values[size_t(number)] = 0;
    ShowListParameter(number);
}

void FixedParameterState::Replace(const Bytes& values, const Choices& choices)
{
    m_values = values;
    m_choices = choices;
}
