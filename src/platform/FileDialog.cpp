#include "FileDialog.h"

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

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    FileDialogHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool HasFileDialogHandler() { return bool(Handler()); }

} // namespace platform
