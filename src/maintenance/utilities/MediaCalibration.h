#pragma once
// The media calibration of a kiosk printer: an empty paper path, the printer's
// own calibration, its sensor image and verdict, the parameters read back; and
// storing the result in the printer's flash memory.

#include "DataCollection.h"

#include <QByteArray>

#include <functional>
#include <optional>

class clsCommuncation;

namespace MediaCalibration {

struct Calibrated {
    CalibrationParameters after;
    // The sensor image the printer recorded while it calibrated.
    QByteArray image;
};

// Walks the user through a calibration of the collected printer; the sensor
// parameters it lowers for an empty paper path change in the printer's copy
// too. clearGraph runs once the printer has calibrated, before its image is
// fetched. None when the run ended early (the user has been told why).
std::optional<Calibrated> Begin(clsCommuncation& connection, CollectedPrinter& printer,
                                const std::function<void()>& clearGraph);

// Stores the printer's parameters in its flash memory; false when the printer
// could not be sent the commands (the user has been told).
bool StoreSettings(clsCommuncation& connection);

} // namespace MediaCalibration
