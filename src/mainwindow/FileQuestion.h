#pragma once
// The main window's file questions: each starts in the folder of the file the
// user last chose for the same purpose and keeps the new choice.

#include "platform/FileDialog.h"

#include <QList>
#include <QString>

inline const platform::FileDialogFilter kAllFilesFilter{QStringLiteral("All Files"), QStringLiteral("*")};

// The chosen file, kept under the general setting key; empty when the user cancelled.
QString AskForFile(platform::FileDialogRequest::Kind kind, const QString& title,
                   const QList<platform::FileDialogFilter>& filters, const QString& key, const QString& proposed);
