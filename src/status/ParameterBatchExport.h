#pragma once
// The batch export of the working parameter values: a command file that
// copies "data.dat" to the printer's port, and "data.dat" with the block
// command that sets every parameter from the lowest listed number to the
// highest.

#include "ParameterProfile.h"
#include "platform/FileDialog.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace ParameterBatchExport {

// Only serial and parallel connections take the copy.
bool ConnectionAllowed(int32_t currentInterface);

// "copy /B data.dat " and the port; none unless the stored port is a "COM"
// or "LPT" port, so no other text reaches the command interpreter.
std::optional<QByteArray> CommandLine(const QString& transmitPort);

// The command file comes as a Windows batch file or as a POSIX shell script.
enum class Form { WindowsBatch, PosixShell };
// The shell script's filter entry, or a name ending in ".sh", asks for the script.
Form FormOf(const platform::FileDialogAnswer& answer);
// Which form runs where, told before every batch export.
extern const QString kFormsNotice;
// The device node the stored transmit port stands for on this computer; empty when none.
QString PortDevicePath(const QString& transmitPort);
// A shell script that copies "data.dat" from its own folder to the device,
// whose path reaches the shell as one quoted word.
QByteArray ShellScript(const QString& devicePath);
// The shell script for the stored port; none when the port has no device here.
std::optional<QByteArray> ShellCommand(const QString& transmitPort);
// Why the stored port cannot take the command file of that form.
QString PortRefusal(Form form, const QString& transmitPort);

// ESC "&P" 0, the lowest non-zero listed number, the highest, then one byte per
// number between them, both included. None when a value does not round to a
// byte; refused then names the first such parameter.
struct Data {
    QByteArray Bytes;
    std::optional<QString> Refused;
};
Data DataBytes(const ParameterProfile& profile, const ParameterValueTable& values);

// Writes "data.dat" in the command file's folder and then the command file,
// each whole or not at all; a shell script can be run by its owner. False when either fails.
[[nodiscard]] bool WriteFiles(const QString& commandFile, const QByteArray& command, const QByteArray& data);
// The same; the failure message, or none.
std::optional<QString> Export(const QString& commandFile, const QByteArray& commandLine, const QByteArray& data);

// The data file beside the command file.
QString DataFileOf(const QString& commandFile);

// The save dialog of a batch export: the batch file, the shell script, any file.
platform::FileDialogRequest CommandFileRequest();
// True when the data file may be written: it is new, or the user lets it be replaced.
bool MayWriteDataFile(const QString& dataFile);

} // namespace ParameterBatchExport
