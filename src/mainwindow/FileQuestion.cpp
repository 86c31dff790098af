#include "mainwindow/FileQuestion.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/clsSettingsSaverLoader.h"

#include <QFileInfo>

QString AskForFile(platform::FileDialogRequest::Kind kind, const QString& title,
                   const QList<platform::FileDialogFilter>& filters, const QString& key, const QString& proposed)
{
    clsSettingsSaverLoader& store = *Globals()->objSettings->objSaverLoader;
    platform::FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.filters = filters;
    request.initialFolder = QFileInfo(store.GS(key)).path();
    request.proposedName = proposed;
    const platform::FileDialogAnswer answer = kind == platform::FileDialogRequest::Open
                                                  ? platform::GetOpenFileName(request)
                                                  : platform::GetSaveFileName(request);
    if (!answer.accepted || answer.fileName.isEmpty())
        return QString();
    store.SS(key, answer.fileName);
    return answer.fileName;
}
