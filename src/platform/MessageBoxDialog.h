#pragma once
// The real message box behind platform::MsgBox, for the programs with windows.

class QDialog;
class QWidget;

namespace platform {

void InstallMessageBoxDialogs();

// False on the platforms that draw nowhere (offscreen, minimal): no person can
// answer a window there, so no modal window may be installed.
bool HasDisplay();

// A box with an owner is modal to its owner only, so that the help its Help
// button opens stays usable, and it keeps the keyboard while it blocks the
// owner.
void MakeModalToItsOwner(QDialog& box);

// The width in pixels a box needs so that the window manager shows its whole
// title beside the title bar's icon and buttons.
int TitleWidth(const QWidget& box);

} // namespace platform
