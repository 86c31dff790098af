#pragma once
// The holder of one editor window in the collection of open windows.

#include "editor/EditWindow.h"

#include <QString>

class clsEdit {
public:
    // The window's key in the collection.
    QString strGUID;

    // Null once the window has unloaded.
    EditWindow* EditForm() const { return m_form; }
    // Holds the window (not owned) and shows it in its window state.
    void SetEditForm(EditWindow* NewForm);
    // Makes, shows and holds a new window.
    void CreateNew(const clsEditWindowFactory& NewWindow);
    // The window is gone; the holder keeps no reference to it.
    void ReleaseForm() { m_form = nullptr; }

private:
    EditWindow* m_form = nullptr;
};
