#pragma once
// File dialogs that open centred, and save dialogs that change the extension
// of the typed name when the user picks another file type.

#include <QRect>
#include <QString>

class QFileDialog;
class QWidget;

namespace modCmnDlgPositionHook {

// The dialog's rectangle moved to the centre of the reference rectangle
// (halves truncated toward zero, never clamped to the screen).
QRect CentredOn(const QRect& dialog, const QRect& reference);

// Centres the dialog over its owner's window, or over the desktop work area
// when there is no owner or the owner has no window yet.
void CentreDialog(QWidget& dialog, const QWidget* owner);

// True when the path names an existing folder.
bool FolderExists(const QString& path);

// The typed name with the extension of the file type's pattern ("*.qvc"),
// without its folder; the name unchanged when the pattern has no extension
// or a wildcard one.
QString NameForFileType(const QString& path, const QString& pattern);

// Puts the name for the chosen file type into the dialog's name box, unless
// the box is empty or names an existing folder.
void OnCdnTypeChange(QFileDialog& dialog, const QString& nameFilter);

// Save dialogs open centred on the work area and follow the file type.
void SaveHook(QFileDialog& dialog);
// Open dialogs open centred on the work area.
void OpenHook(QFileDialog& dialog);

} // namespace modCmnDlgPositionHook
