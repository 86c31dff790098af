#pragma once
// The font dialog: one entry point, answered by the installed handler (the
// system's dialog in the program, a chosen font in tests).

#include <QFont>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

// Shows the font picked in the dialog for a while, without choosing it.
using FontPreview = std::function<void(const QFont& font)>;
// The chosen font, or none when the user cancelled. With a preview the dialog
// has an Apply button that hands it the font picked so far.
using FontDialogHandler =
    std::function<std::optional<QFont>(const QFont& initial, QWidget* owner, const FontPreview& preview)>;

// Without a handler nothing is chosen (the cautious answer).
std::optional<QFont> ChooseFont(const QFont& initial, QWidget* owner, const FontPreview& preview = {});

// Installs the handler and returns the one it replaces.
FontDialogHandler SetFontDialogHandler(FontDialogHandler handler);
bool HasFontDialogHandler();

// The system's font dialog, started from the given font.
void InstallFontDialog();

} // namespace platform
