#pragma once
// The folder picker: one entry point, answered by the installed handler (the
// system's dialog in the program, a chosen folder in tests).

#include <QString>

#include <functional>

class QWidget;

namespace platform {

// The chosen folder, or an empty text when the user cancelled.
using FolderPickerHandler = std::function<QString(const QString& title, QWidget* owner)>;

// Without a handler nothing is chosen (the cautious answer).
QString BrowseForFolder(const QString& title, QWidget* owner);

// Installs the handler and returns the one it replaces.
FolderPickerHandler SetFolderPickerHandler(FolderPickerHandler handler);
bool HasFolderPickerHandler();

// The system's folder dialog: existing folders only, a typed name allowed.
void InstallFolderPicker();

} // namespace platform
