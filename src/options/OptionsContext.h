#pragma once
// What every page of the Options window works on: the settings objects through
// the registry, the connection, the accessory manager, the main window, the
// change gate and the port-alias entries of the Port Setup page's port list.

#include "options/OptionsGate.h"

#include <QMap>

#include <memory>

class OptionsMainWindow;
class clsCommuncation;
class clsGlobalObjects;
class clsREOManager;
class clsREOObject;

struct OptionsContext {
    clsGlobalObjects& globals;
    clsCommuncation& io;
    OptionsMainWindow& mainWindow;
    // Null when the program runs without accessory folders.
    clsREOManager* reoManager = nullptr;
    OptionsGate gate;
    // The "Port Alias:" entries of the port list, keyed by their list index.
    QMap<int32_t, std::shared_ptr<clsREOObject>> colAliasEntries;
};
