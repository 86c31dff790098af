#pragma once
// What the Options window applies to the main window at once when a setting
// changes. The main window implements it; tests stand in for it.

#include <cstdint>

class QFont;
class clsEmulator;
class frmEdit;

class OptionsMainWindow {
public:
    virtual ~OptionsMainWindow() = default;

    // Redraws the port status panel and the status texts from the connection.
    virtual void RefreshComStatus() = 0;
    // The number of loaded editor windows.
    virtual int32_t GetOpenEditWindowCount() const = 0;
    // Shows an accessory's script window in the document area.
    virtual void DisplayREOObject(frmEdit& editor) = 0;
    // Runs an accessory's script with the main window disabled meanwhile.
    virtual void RunREOObject(frmEdit& editor) = 0;

    // Port aliases
    // A new editor window for an accessory script, not shown; null when none can be made.
    virtual frmEdit* NewAccessoryWindow() = 0;

    // The UI Options page.
    // Rebuilds the recent files menu as UseRecentFilesList says.
    virtual void LoadRecentFiles() = 0;
    // Shows or hides the utility bar; its View menu entry offers the opposite.
    virtual void ShowUtilibar(bool shown) = 0;
    // Shows or hides the toolbar's workspace open and save buttons.
    virtual void ShowWorkspaceButtons(bool shown) = 0;
    // Lets the active document window show or hide the tab strip as the settings say.
    virtual void ConfigureTabs() = 0;
    // Puts the stored script font into every script window, the return-data
    // panel and the quick command box.
    virtual void ApplyScriptFont() = 0;
    // Shows the font in the active script window, the return-data panel and
    // the quick command box for a while; nothing is stored.
    virtual void PreviewScriptFont(const QFont& font) = 0;

    // Emulator page: the emulator window, made when it does not exist yet.
    // Its emulator.
    virtual clsEmulator& Emulator() = 0;
    // Redraws the selected command's printout with the stored highlight.
    virtual void RedrawEmulatorImage() = 0;
    // The number of printouts the window holds now.
    virtual int32_t EmulatorRetainedCount() = 0;
    // Resizes the window's retained printouts to the stored count.
    virtual void ResetEmulatorRetainedCount() = 0;
    // Shows or hides the window's progress pane.
    virtual void ShowEmulatorProgress(bool on) = 0;
};
