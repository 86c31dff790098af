#pragma once
// The font dialog: one entry point, answered by the installed handler (the
// system's dialog in the program, a chosen font in tests).

#include <QFont>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

// The chosen font, or none when the user cancelled.
using FontDialogHandler = std::function<std::optional<QFont>(const QFont& initial, QWidget* owner)>;

// Without a handler nothing is chosen (the cautious answer).
std::optional<QFont> ChooseFont(const QFont& initial, QWidget* owner);

// Installs the handler and returns the one it replaces.
FontDialogHandler SetFontDialogHandler(FontDialogHandler handler);
bool HasFontDialogHandler();

// The system's font dialog, started from the given font.
void InstallFontDialog();

} // namespace platform
