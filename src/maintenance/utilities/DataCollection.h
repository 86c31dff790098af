#pragma once
// "Collect Data" of the calibration tab: identifies the kiosk printer by its
// firmware tags, resets it and reads the parameter block a calibration starts from.

#include "CalibrationParameters.h"

#include <QString>

#include <optional>

class clsCommuncation;

// What a successful collection learnt about the printer.
struct CollectedPrinter {
    CalibrationParameters parameters;
    // The model and firmware version, as the tab shows them.
    QString printerType;
    // The firmware keeps the paper mode in parameter 35 rather than 36.
    bool firmwareAtLeast353 = false;
    // The printer has the sensor parameters 61 to 63.
    bool hasSensorParameters = false;
};

namespace DataCollection {

inline const QString kCouldNotReadType = QStringLiteral("Could not read type.");

// The facts the firmware tag text gives.
struct TagFacts {
    QString printerType;
    bool firmwareAtLeast353 = false;
    bool sensorGroup = false;
};
TagFacts FromTags(const QString& tags);

struct Result {
    // The printer type text to show; none: leave it as it is.
    std::optional<QString> printerTypeText;
    // None when the collection ended early (the user has been told why where there is anything to tell).
    std::optional<CollectedPrinter> printer;
};
Result Collect(clsCommuncation& connection);

} // namespace DataCollection
