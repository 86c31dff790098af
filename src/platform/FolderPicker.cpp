#include "FolderPicker.h"

#include <QFileDialog>

namespace platform {
namespace {
FolderPickerHandler& Handler()
{
    static FolderPickerHandler handler;
    return handler;
}
} // namespace

QString BrowseForFolder(const QString& title, QWidget* owner)
{
    return Handler() ? Handler()(title, owner) : QString();
}

FolderPickerHandler SetFolderPickerHandler(FolderPickerHandler handler)
{
    FolderPickerHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool HasFolderPickerHandler() { return bool(Handler()); }

void InstallFolderPicker()
{
    SetFolderPickerHandler(
        [](const QString& title, QWidget* owner) { return QFileDialog::getExistingDirectory(owner, title); });
}

} // namespace platform
