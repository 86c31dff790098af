#pragma once
// The print dialog: one entry point, answered by the installed handler (the
// system's dialog in the program, a chosen printer or file in tests).

#include <functional>

class QPrinter;
class QWidget;

namespace platform {

// Sets the printer up as the user chooses; false when the user cancelled.
using PrintDialogHandler = std::function<bool(QPrinter& printer)>;

// Without a handler nothing is printed (the cautious answer).
bool ShowPrintDialog(QPrinter& printer);

// Installs the handler and returns the one it replaces.
PrintDialogHandler SetPrintDialogHandler(PrintDialogHandler handler);
bool HasPrintDialogHandler();

// The system's print dialog, over the active window, with the choice of
// printing only the selection taken away and collated copies ticked.
void InstallPrintDialog();

} // namespace platform
