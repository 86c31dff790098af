#pragma once
// Files the user chooses for the graphics windows, starting where a setting
// remembers and remembering the choice there.

#include "platform/FileDialog.h"

#include <QByteArray>
#include <QString>

// An existing file, the dialog showing the setting's file; empty when cancelled.
QString ChooseFileToOpen(platform::FileDialogRequest request, const QString& settingsKey);

// The dialog starts in the setting's folder (the user's documents by default).
// The file is replaced in one step: a failed write is reported and leaves
// the old file whole.
void SaveToChosenFile(platform::FileDialogRequest request, const QString& settingsKey, const QByteArray& bytes);
