#include "FileDialogWindow.h"

#include "DialogStartFolder.h"
#include "FileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace platform {
namespace {

// Qt separates a filter's patterns with blanks.
QString NameFilter(const FileDialogFilter& filter)
{
    return filter.description + QStringLiteral(" (") +
           QString(filter.patterns).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
}

FileDialogAnswer Show(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, DialogStartFolder(request.initialFolder));
    const bool saving = request.kind == FileDialogRequest::Save;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    for (const FileDialogFilter& filter : request.filters)
        filters << NameFilter(filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {true, QDir::toNativeSeparators(dialog.selectedFiles().first()),
            int32_t(filters.indexOf(dialog.selectedNameFilter()) + 1)};
}

} // namespace

void InstallFileDialogs() { SetFileDialogHandler(Show); }

} // namespace platform
