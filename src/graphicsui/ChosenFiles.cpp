#include "graphicsui/ChosenFiles.h"

#include "core/FileFunctions.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemErrors.h"

#include <QFileInfo>

namespace {

clsSettingsSaverLoader* Store()
{
    return Globals() && Globals()->objSettings ? Globals()->objSettings->objSaverLoader.get() : nullptr;
}

QString Choose(platform::FileDialogRequest& request, const QString& settingsKey)
{
    clsSettingsSaverLoader* store = Store();
    const QString documents = platform::GetSpecialFolderPath(platform::CSIDL_PERSONAL);
    const QString kept = store ? store->GS(settingsKey, documents) : documents;
    const QFileInfo keptFile(kept);
    request.initialFolder = keptFile.isDir() ? kept : keptFile.path();
    if (request.kind == platform::FileDialogRequest::Open && keptFile.isFile())
        request.proposedName = keptFile.fileName();
    const platform::FileDialogAnswer answer = request.kind == platform::FileDialogRequest::Open
                                                  ? platform::GetOpenFileName(request)
                                                  : platform::GetSaveFileName(request);
    if (!answer.accepted || answer.fileName.isEmpty())
        return QString();
    if (store)
        store->SS(settingsKey, answer.fileName);
    return answer.fileName;
}

} // namespace

QString ChooseFileToOpen(platform::FileDialogRequest request, const QString& settingsKey)
{
    request.kind = platform::FileDialogRequest::Open;
    return Choose(request, settingsKey);
}

void SaveToChosenFile(platform::FileDialogRequest request, const QString& settingsKey, const QByteArray& bytes)
{
    request.kind = platform::FileDialogRequest::Save;
    const QString fileName = Choose(request, settingsKey);
    if (fileName.isEmpty())
        return;
    if (const int32_t error = mdlFileFunctions::WriteWholeFile(fileName, bytes))
        platform::MsgBox(QStringLiteral("There was an error writing to file. The error was: ") +
                         platform::SystemErrorText(error));
}
