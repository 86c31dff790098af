#pragma once
// The condition the sensors dialog puts an emulated printer in: errors, the
// pending one-time error, sensors and head temperature, read and applied at once.

#include <QString>

#include <array>
#include <cstdint>
#include <map>

class clsEmulator;

struct EmuConditions {
    // The error codes the dialog offers, and its one-time errors.
    static constexpr std::array<int32_t, 11> ErrorCodes{1, 2, 3, 4, 5, 6, 7, 8, 10, 13, 14};
    static constexpr std::array<int32_t, 3> OneTimeCodes{16, 12, 11};
    // Error codes and the sensor bits that mirror them in the dialog.
    struct Link {
        int32_t Error;
        int32_t Sensor;
    };
    static constexpr std::array<Link, 3> Links{{{2, 256}, {3, 8}, {4, 128}}};
    static constexpr int32_t OverTemp = 6;
    static constexpr int32_t OverTempCelsius = 65;
    static constexpr int32_t LowestCelsius = -21;
    static constexpr int32_t HighestCelsius = 88;

    std::map<int32_t, bool> Errors;
    // 0 when none is pending.
    int32_t OneTime = 0;
    int32_t Sensors = 0;
    double HeadTemp = 0;

    static EmuConditions Read(const clsEmulator& emulator);
    // Errors first, then the one-time error (none clears a pending one), the
    // sensors, and the temperature last, so that it decides the over-temperature error.
    void Apply(clsEmulator& emulator) const;

    // The number at the start of a text ("70 C" is 70, "abc" 0).
    static double LeadingNumber(const QString& text);
};
