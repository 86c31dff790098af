#pragma once
// What the profile-driven parameter window's printer exchanges share: the
// connection, the profile, the working values, the window's XML reader, the
// interface changes that wait for the store, and the outcome reports.

#include "ParameterProfile.h"
#include "printer/XmlStatusReader.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class clsCommuncation;

// Status bar colours, as Windows colour values (red in the low byte).
namespace StatusColour {
inline constexpr int32_t Green = 56320;
inline constexpr int32_t Yellow = 56540;
inline constexpr int32_t Red = 6184703;
// The text changes, the colour and the status timer stay as they are.
inline constexpr int32_t Keep = -1;
} // namespace StatusColour

// One line for the status bar, with its colour.
struct StatusReport {
    QString Text;
    int32_t Colour = StatusColour::Keep;
    bool operator==(const StatusReport&) const = default;
};

// How the printer is talked to, as the profile's options say.
enum class ParameterMode { Text, Pvs, Dump };

class ParameterSession {
public:
    ParameterSession(clsCommuncation& connection, const ParameterProfile& profile, ParameterValueTable& values);

    clsCommuncation& Connection() const { return m_connection; }
    const ParameterProfile& Profile() const { return m_profile; }
    ParameterValueTable& Values() const { return m_values; }
    XmlStatusReader& XMLProc() { return m_xml; }
    ParameterMode Mode() const;

    // A new opening of the window: nothing waits for the store, nothing was read.
    void Reset();

    // Asks a PVS printer for its XML report; true when it answered. The report
    // then serves the next read of all values, and only that one.
    [[nodiscard]] bool ConfirmPvsPrinter();
    bool TakeFreshReport();

    // Whether the number has a place in the tables: 0 to 255.
    static bool IsParameter(int32_t number) { return number >= 0 && number < ParameterProfile::kParameterCount; }
    // Every kind of system change that the parameter carries now waits for the store.
    void MarkSystemChanges(int32_t number);
    // The printer's value of a parameter.
    void Obtained(int32_t number, double value);
    bool ReadFromPrinter(int32_t number) const { return m_read[size_t(number)]; }

    // System change k was written to the printer and waits for the store.
    std::array<bool, ParameterProfile::kSystemChangeCount> SystemChangePending{};
    // Shows a status text while an operation goes on; the colour stays.
    std::function<void(const QString&)> ShowProgress;

private:
    clsCommuncation& m_connection;
    const ParameterProfile& m_profile;
    ParameterValueTable& m_values;
    XmlStatusReader m_xml;
    std::array<bool, ParameterProfile::kParameterCount> m_read{};
    bool m_freshReport = false;
};
