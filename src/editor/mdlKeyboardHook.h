#pragma once
// The program's keyboard watch: while Ctrl is held the main window's menus
// offer their alternative commands, and while a script runs Pause asks it to
// pause and Ctrl+Break to stop. It sees the program's own key events only and
// never takes them away from the focused window.

#include <QString>

// What the keyboard watch acts on in the main window.
class KeyboardHookHost {
public:
    virtual ~KeyboardHookHost() = default;
    // The main window's script interpreter is running a script.
    virtual bool ScriptRunning() const = 0;
    // Sets bolPauseScript.
    virtual void PauseScript() = 0;
    // Requests the connection's Cancel.
    virtual void CancelPrint() = 0;
    // Caption of one item of a menu item array ("mnuTools", "mnuReturnData").
    virtual void SetMenuCaption(const QString& menu, int index, const QString& caption) = 0;
};

namespace mdlKeyboardHook {

// The main window the watch acts on; not owned, null to forget it.
void SetHost(KeyboardHookHost* host);

// Each install is matched by one removal: the program's own watch, installed at
// start-up, stays while a script run adds and removes its own.
void InstallKeyboardHook();
void RemoveKeyboardHook();
bool IsKeyboardHookInstalled();

void ShowStandardMenuCaptions();
void ShowCtrlMenuCaptions();
// True while the Ctrl captions are shown.
bool bolControlCaptions();
// For the main window's timer: the key watch sees no key pressed or let go
// while another program has the keyboard, so Ctrl held over another window,
// or let go there, reaches the captions at the next poll.
void PollControlKeys();

} // namespace mdlKeyboardHook
