#pragma once
// The question what to do with a serial or parallel port that a printer of
// the print spooler prints to: answered by the installed handler (the
// port-occupied window in the program, scripted answers in tests), through
// the question filter. Unasked, the port is left to its printer and not
// opened, the answer that changes nothing.

#include "clsCommuncation.h"

#include <QString>

#include <functional>

namespace PortOccupiedQuestion {

struct Request {
    QString portText;
    QString printerName;
};

using Handler = std::function<clsCommuncation::PortOccupiedChoice(const Request&)>;

// The choice made; CancelPort where nobody was asked, which standard error then tells.
clsCommuncation::PortOccupiedChoice Ask(const Request& request);

// Installs the handler and returns the one it replaces.
Handler SetHandler(Handler handler);
bool HasHandler();

} // namespace PortOccupiedQuestion
