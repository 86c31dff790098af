#pragma once
// An editor window as the collection of open windows drives it.

#include "editor/EditDocument.h"

#include <functional>

class EditWindow : public EditDocument {
public:
    virtual void SetDisplayName(const QString& name) = 0;
    // The caption from the name, the change mark and the accessory kind.
    virtual void UpdateTitlebar() = 0;
    virtual bool Visible() const = 0;
    // Something a workspace keeps (placement, activation) changed.
    virtual bool WorkspacePropertiesChanged() const = 0;
    virtual void SetWorkspacePropertiesChanged(bool value) = 0;
    // Shows the window minimized, maximized or normal, as it is now.
    virtual void ShowInWindowState() = 0;
    // Closes the window without asking; its unload handler tells the collection.
    virtual void Unload() = 0;
};

// Makes a new editor window and shows it in the document area.
using clsEditWindowFactory = std::function<EditWindow*()>;
