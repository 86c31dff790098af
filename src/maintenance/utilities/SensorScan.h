#pragma once
// Raw paper sensor images fetched from a kiosk printer: the 37 mm scan, and the
// stepped scan of the PVS-Series printers.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class clsCommuncation;

namespace SensorScan {

// The 37 mm image; its request depends on the printer family. None when it
// could not be had (the user has been told why).
std::optional<QByteArray> Scan37mm(clsCommuncation& connection, int32_t family);

// A stepped scan as the user asks for it.
struct StepScan {
    // 0 the end-of-paper sensor, 1 the presenter sensor.
    int32_t sensor = 0;
    int32_t steps = 500;
    int32_t delayUs = 1250;
};
// The leading number of a typed text; 0 when it has none.
int32_t TypedNumber(const QString& text);
// Values out of the printer's range are brought back into it.
int32_t CorrectedSteps(int32_t steps);
int32_t CorrectedDelay(int32_t delayUs);
// The sensor byte, then steps and delay, both high byte first.
QByteArray StepScanRequest(const StepScan& scan);
// The unlock sequence a setting holds: hexadecimal bytes, blanks between them
// allowed; none when it is empty or holds anything else.
std::optional<QByteArray> UnlockSequence(const QString& setting);
// What the printer sent of the steps asked for, whole or not; none when the
// scan was cancelled or could not be asked for. Without an unlock sequence the
// user is told that the scan is not available and nothing is sent.
std::optional<QByteArray> ScanSteps(clsCommuncation& connection, const StepScan& scan, const QString& unlockSetting);

} // namespace SensorScan
