#pragma once
// The parameter bytes the fixed-table parameter window holds, and the rules
// that keep them in step with the value list, the bit boxes and typed values.

#include "printer/FixedParameterTable.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class FixedParameterState {
public:
    // No list choice for a parameter.
    static constexpr int16_t kNoChoice = -1;
    using Choices = std::array<int16_t, FixedParameterTable::kValueCount + 1>;

    FixedParameterState() { Load(); }

    // The state a freshly opened window starts from: list defaults in both
    // arrays, the starting bytes, the short list.
    void Load();

    const FixedParameterTable::Bytes& bytCurrentValues() const { return m_values; }
    const Choices& intNewValues() const { return m_choices; }
    uint8_t Value(int32_t number) const { return m_values[size_t(number)]; }
    int16_t Choice(int32_t number) const { return m_choices[size_t(number)]; }

    bool NewFirmware() const { return m_newFirmware; }
    void SetNewFirmware(bool newer) { m_newFirmware = newer; }
    // The listed parameter numbers in list order: 41, or 46 for newer firmware.
    int32_t ListedCount() const;

    // The entry of the parameter's value list that shows it, with its value
    // stored in both arrays as a pick of it does; none for a parameter without a list.
    std::optional<int32_t> ShowListParameter(int32_t number);
    // A pick of list entry index; a parameter outside the table keeps nothing.
    void Pick(int32_t number, int32_t index);
    // The user set the bit boxes (bit k of boxes = box k); the byte follows them.
    void SetBits(int32_t number, uint8_t boxes);

    // A typed value: none when it was taken, else the message that refuses it
    // (the byte then stays as it was).
    std::optional<QString> Type(int32_t number, const QString& text);

    // Puts the parameter back to its default; a list parameter loses its choice.
    void SetOneDefault(int32_t number);

    // Everything read from the printer or a file replaces both arrays.
    void Replace(const FixedParameterTable::Bytes& values, const Choices& choices);

private:
    static bool InTable(int32_t number) { return number >= 1 && number <= FixedParameterTable::kValueCount; }

    FixedParameterTable::Bytes m_values{};
    Choices m_choices{};
    bool m_newFirmware = false;
};
