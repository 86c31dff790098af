#pragma once
// The real message box behind platform::MsgBox, for the programs with windows.

namespace platform {

void InstallMessageBoxDialogs();

} // namespace platform
