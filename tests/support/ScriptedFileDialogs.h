#pragma once
// File dialogs answered from a list while the object lives, the way a user
// would answer them; each request is kept for the test to look at.

#include "platform/FileDialog.h"

#include <QList>
#include <QString>

namespace qvtest {

class ScriptedFileDialogs {
public:
    ScriptedFileDialogs()
        : m_previous(platform::SetFileDialogHandler([this](const platform::FileDialogRequest& request) {
              asked.append(request);
              return answers.isEmpty() ? platform::FileDialogAnswer{} : answers.takeFirst();
          }))
    {
    }
    ~ScriptedFileDialogs() { platform::SetFileDialogHandler(m_previous); }
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // The next dialog chooses this file; with none queued, a dialog is cancelled.
    void Choose(const QString& fileName) { answers.append({true, fileName, 1}); }

    QList<platform::FileDialogAnswer> answers;
    QList<platform::FileDialogRequest> asked;

private:
    platform::FileDialogHandler m_previous;
};

} // namespace qvtest
