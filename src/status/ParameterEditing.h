#pragma once
// The value editors of the profile-driven parameter window: typed, picked and
// toggled input becomes a parameter's working value when its range allows it,
// else the refusal says why and the working value stays.

#include "ParameterProfile.h"

#include <QString>

#include <cstdint>
#include <optional>

// The tip a refused edit box shows.
struct Balloon {
    QString Title;
    QString Text;
    // The box turns light red; an overflow leaves it as it is.
    bool Paint = true;
    bool operator==(const Balloon&) const = default;
};

// What the editors of one parameter show, from the working values.
struct ParameterView {
    // The parameter's own value, in txtByteValue.
    double Byte = 0;
    // The working value, for a 16-bit pair the value of both bytes.
    double Resulting = 0;
    // The value box's number: the resulting value in the chosen unit, to 2 decimals.
    double Shown = 0;
};

class ParameterEditing {
public:
    ParameterEditing(const ParameterProfile& profile, ParameterValueTable& values);

    // "Enforce Value Limits": the profile's ranges decide, else the width alone.
    bool EnforceLimits = false;

    // The width the range test takes: 16 bits for a 16-bit pair or a two-byte
    // value, 32 for a four-byte value, else 8.
    int32_t Bits(int32_t number) const;
    // Raw printer units per display unit; a unit the parameter lacks, or a
    // factor of 0, counts as 1.
    double UnitFactor(int32_t number, int32_t unit) const;
    ParameterView View(int32_t number, int32_t unit) const;

    // The value box: the typed number, in the unit when the parameter has units.
    struct ValueTyped {
        std::optional<Balloon> Refused;
        // On acceptance: the byte box's new text.
        QString ByteText;
        // On acceptance: the resulting value's new text.
        QString ResultingText;
    };
    ValueTyped TypeValue(int32_t number, const QString& text, int32_t unit);

    // The byte box: the parameter's own byte, 0 to 255.
    struct ByteTyped {
        std::optional<Balloon> Refused;
        // The box keeps the focus: the byte was stored, or its range refused it.
        bool KeepFocus = false;
    };
    ByteTyped TypeByte(int32_t number, const QString& text);

    void PickListValue(int32_t number, double value);
    void SetBitState(int32_t number, int32_t bit, bool on);
    // Every parameter the set names takes the set's value; the others keep theirs.
    void ApplySet(const SetDefinition& set);

private:
    // The working value of a number; one outside 0 to 255 throws.
    double Value(int32_t number) const;
    bool Allowed(int32_t number, double value, int32_t bits) const;
    QString ScanText(int32_t number, bool highSide, double fixed) const;

    const ParameterProfile& m_profile;
    ParameterValueTable& m_values;
};
