#pragma once
// The pop-up menu of the engine: a tree of items shown at the mouse pointer
// until one is chosen or the menu is dismissed, answered by the installed
// handler (a menu window in the program, scripted choices in tests).

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

namespace platform {

struct PopupMenuItem {
    QString caption;
    // The item it stands under, counted from 1; 0 for the top level.
    int32_t parent = 0;
    // Picture file bytes for its icon; bytes no picture reader takes show none.
    QByteArray picture;
    bool visible = true;
    bool checked = false;
    bool enabled = true;
    // Drawn as the menu's default choice.
    bool isDefault = false;
};

struct PopupMenuRequest {
    QList<PopupMenuItem> items;
};

// The chosen item counted from 1; 0 when none was chosen.
using PopupMenuHandler = std::function<int32_t(const PopupMenuRequest&)>;

// Without a handler nothing is chosen.
int32_t ShowPopupMenu(const PopupMenuRequest& request);

// Installs the handler and returns the one it replaces.
PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler);
bool HasPopupMenuHandler();

} // namespace platform
