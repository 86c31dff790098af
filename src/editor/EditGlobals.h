#pragma once
// The registry's services that editor windows use, each null when the registry
// or the service is absent. Kept apart from the registry's header, which holds
// another class named like the collection document an editor window owns.

class clsMainWindowServices;
class clsSettings;
class colEdit;

namespace EditGlobals {

clsSettings* Settings();
colEdit* EditWindows();
clsMainWindowServices* MainWindow();

} // namespace EditGlobals
