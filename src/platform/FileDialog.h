#pragma once
// File dialogs of the engine: one entry point for opening and one for saving,
// answered by the installed handler (the real dialog in the program, scripted
// answers in tests).

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

namespace platform {

struct FileDialogFilter {
    QString description;
    // Patterns separated by ";", as "*.qvc;*.qve".
    QString patterns;
    // "description (patterns)", as the dialog lists the entry.
    QString DisplayText() const { return description + QStringLiteral(" (") + patterns + QLatin1Char(')'); }
};

struct FileDialogRequest {
    enum Kind { Open, Save };
    Kind kind = Open;
    QString title;
    QList<FileDialogFilter> filters;
    // 1-based entry of filters selected at the start.
    int32_t filterIndex = 1;
    QString initialFolder;
    QString proposedName;
};

struct FileDialogAnswer {
    bool accepted = false;
    QString fileName;
    // 1-based entry of filters the user chose.
    int32_t filterIndex = 1;
};

using FileDialogHandler = std::function<FileDialogAnswer(const FileDialogRequest&)>;

// An existing file to read; without a handler nothing is chosen.
FileDialogAnswer GetOpenFileName(FileDialogRequest request);
// A file to write, confirmed by the user when it exists; without a handler
// nothing is chosen.
FileDialogAnswer GetSaveFileName(FileDialogRequest request);

// Installs the handler and returns the one it replaces.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);
bool HasFileDialogHandler();

} // namespace platform
