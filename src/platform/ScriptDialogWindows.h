#pragma once
// The windows behind platform::InputBox and platform::ShowPopupMenu, for the
// programs with windows.

namespace platform {

void InstallScriptDialogs();

} // namespace platform
