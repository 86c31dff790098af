#include "FileDialog.h"
#include "DialogStartFolder.h"

#include <QFileInfo>

namespace platform {
namespace {
FileDialogHandler& Handler()
{
    static FileDialogHandler handler;
    return handler;
}

FileDialogAnswer Ask(const FileDialogRequest& request) { return Handler() ? Handler()(request) : FileDialogAnswer{}; }
} // namespace

FileDialogAnswer GetOpenFileName(FileDialogRequest request)
{
    request.kind = FileDialogRequest::Open;
    return Ask(request);
}

FileDialogAnswer GetSaveFileName(FileDialogRequest request)
{
    request.kind = FileDialogRequest::Save;
    return Ask(request);
}

QString DialogStartFolder(const QString& initialFolder)
{
    if (initialFolder.isEmpty())
        return {};
    QFileInfo place(initialFolder);
    while (!place.isDir()) {
        const QString parent = place.absolutePath();
        if (parent == place.absoluteFilePath())
            return {};
        place = QFileInfo(parent);
    }
    return place.absoluteFilePath();
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    FileDialogHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool HasFileDialogHandler() { return bool(Handler()); }

} // namespace platform
