#pragma once
// The real file dialogs behind platform::GetOpenFileName and GetSaveFileName,
// for the programs with windows.

namespace platform {

void InstallFileDialogs();

} // namespace platform
