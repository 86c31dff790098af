#pragma once
// A printer model's parameter profile: the records of its numbered parameters,
// its parameter sets and the way the printer is talked to, read from the
// profile text of the printer description.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// One display unit of a parameter: the value shown is the working value divided by Factor.
struct UnitEntry {
    QString UnitName;
    double Factor = 0;
};

struct ParameterDefinition {
    QString Name;
    QString Description;
    // Comma-separated inclusive ranges "low..high" and single values; "*" allows everything.
    QString ValidRange;
    bool Defined = false;
    // An empty name: the bit is not offered.
    std::array<QString, 8> BitNames;
    // Entries 0 to COUNT; entry 0 stays empty.
    QStringList ListTexts;
    QStringList ListValues;
    bool HasUnits = false;
    // Entries 0 to n; entry 0 stays empty.
    QList<UnitEntry> Units;
    bool IsBinary = false;
    bool IsList = false;
    // One byte of a 16-bit value: HighParm holds the high byte, LowParm the low byte.
    bool Is16Bit = false;
    bool NoSet = false;
    int16_t HighParm = 0;
    int16_t LowParm = 0;
    // -1 none, 0 Value, 1 List, 2 Binary.
    int16_t ViewTab = -1;
    int32_t SelectedBit = 0;
    int32_t SelectedUnit = 0;
    bool IsTwoByte = false;
    bool IsFourByte = false;
    bool IsSignedByte = false;
};

// Values a set gives. Values are 32-bit so that a two- or four-byte value survives.
struct SetDefinition {
    QString Description;
    std::array<bool, 256> Used{};
    std::array<int32_t, 256> Value{};
};

// A line of the parameter list: the parameter and its name when it was entered.
struct ParameterListEntry {
    int32_t Number = 0;
    QString Name;
    // "007", a tab and the name.
    QString Text() const;
};

// The kinds of system change: the printer's own serial settings.
enum SystemChangeKind : int32_t {
    SystemChangeBaudRate = 0,
    SystemChangeDataBits,
    SystemChangeParity,
    SystemChangeHandshaking
};

class ParameterProfile {
public:
    static constexpr int32_t kParameterCount = 256;
    static constexpr int32_t kSystemChangeCount = 4;

    // Replaces the whole profile by the one the text describes. A text that
    // breaks a rule leaves the profile as it was; the answer then names the
    // line and the rule.
    [[nodiscard]] std::optional<QString> Parse(const QString& text);

    // Parameters 0 to 255.
    std::array<ParameterDefinition, kParameterCount> Parameters;
    // The parameter list in profile order; a number named twice is listed twice.
    QList<ParameterListEntry> List;
    // In the order of the set chooser.
    QList<SetDefinition> Sets;
    QString PrinterNumber;
    QString ProfileName;
    bool MRXMAsciiMode = false;
    bool PVSSeriesMode = false;
    // For each kind of system change, the parameter that carries it; 0 means none.
    std::array<int32_t, kSystemChangeCount> SystemChangeParameters{};

    // The lowest listed number that is not 0 (255 when there is none) and the
    // highest listed number (0 when there is none): the span of the block commands.
    struct Span {
        int32_t Lowest = 255;
        int32_t Highest = 0;
    };
    Span ListSpan() const;
    // Whether the number is a parameter of the list.
    bool Listed(int32_t number) const;
    // The record of a number 0 to 255; a plain empty record for any other.
    const ParameterDefinition& Parameter(int32_t number) const;
};

// The working value of every parameter number 0 to 255.
using ParameterValueTable = std::array<double, ParameterProfile::kParameterCount>;
