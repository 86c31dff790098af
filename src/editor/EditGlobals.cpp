#include "editor/EditGlobals.h"

#include "core/clsGlobalObjects.h"

namespace EditGlobals {

clsSettings* Settings() { return Globals() ? Globals()->objSettings.get() : nullptr; }

colEdit* EditWindows() { return Globals() ? Globals()->objEditWindows.get() : nullptr; }

clsMainWindowServices* MainWindow() { return Globals() ? Globals()->objMainWindow : nullptr; }

} // namespace EditGlobals
