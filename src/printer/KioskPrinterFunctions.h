#pragma once
// The kiosk upload window's printer functions (erase all fonts or logotypes,
// the self-test or configuration page), its file dialogs and the saving of a
// downloaded printer file.

#include "platform/FileDialog.h"

#include <QList>
#include <QString>

#include <cstdint>

class clsCommuncation;
class clsSettings;
class clsSingleStoredFileByt;
class XmlStatusReader;

namespace KioskPrinterFunctions {

// The type key of a tree node without its "l_" (local file) prefix.
QString BaseType(const QString& typeKey);
// The open dialog's choices for the files of a type key.
QList<platform::FileDialogFilter> FiltersFor(const QString& typeKey);

// Runs the printer function of the type key's branch; other keys do nothing.
void RunPrinterFunction(clsCommuncation& connection, XmlStatusReader& reader, int32_t family, const QString& typeKey);

// The file the user chose to send; empty when the dialog was cancelled.
QString SelectOpenFile(const QString& typeKey);
// The file the user chose to save to, remembered for the next dialog; empty when cancelled.
QString SelectSaveFile(clsSettings& settings);
// Replaces the file with the record's data in one step; a failure is shown to
// the user and leaves an existing file as it was.
bool DoSaveFile(const clsSingleStoredFileByt& file, const QString& path);

} // namespace KioskPrinterFunctions
