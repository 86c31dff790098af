#pragma once
// The two switches of the calibration tab that change a kiosk printer setting
// at once: the paper mode, and the printer operation on or off.

#include <QByteArray>

#include <cstdint>
#include <optional>

class clsCommuncation;
struct CollectedPrinter;

namespace PaperModeSwitch {

enum Option : int32_t { BlackMark = 0, PlainPaper = 1 };

// The option that matches the printer's parameters.
Option OptionFor(const CollectedPrinter& printer);
// Writes the chosen mode into the printer and stores it, unless the printer's
// copy shows it set already; the copy follows what the printer took.
void Choose(clsCommuncation& connection, CollectedPrinter& printer, Option option);

// The operation switch command for the stored printer type index; none for a
// type that has none.
std::optional<QByteArray> OperationCommand(int32_t printerTypeIndex, bool enable);
void SwitchOperation(clsCommuncation& connection, int32_t printerTypeIndex, bool enable);

} // namespace PaperModeSwitch
