#pragma once
// The holder of one editor window in the collection of open windows.

#include "editor/clsEditWindow.h"

#include <QString>

class clsEdit {
public:
    // The window's key in the collection.
    QString strGUID;

    // Null once the window has unloaded.
    clsEditWindow* EditForm() const { return m_form; }
    // Holds the window (not owned) and shows it in its window state.
    void SetEditForm(clsEditWindow* NewForm);
    // Makes, shows and holds a new window.
    void CreateNew(const clsEditWindowFactory& NewWindow);
    // The window is gone; the holder keeps no reference to it.
    void ReleaseForm() { m_form = nullptr; }

private:
    clsEditWindow* m_form = nullptr;
};
