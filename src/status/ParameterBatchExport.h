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

// "copy /B data.dat " and the port; none unless the port name is "COM" or
// "LPT" with its number, so no other text reaches the command interpreter.
std::optional<QByteArray> CommandLine(const QString& transmitPort);

// ESC "&P" 0, the lowest non-zero listed number, the highest, then one byte per
// number between them, both included. None when a value does not round to a
// byte; refused then names the first such parameter.
struct Data {
    QByteArray Bytes;
    std::optional<QString> Refused;
};
Data DataBytes(const ParameterProfile& profile, const ParameterValueTable& values);

// Writes "data.dat" in the command file's folder and then the command file,
// each whole or not at all; the failure message, or none.
std::optional<QString> Export(const QString& commandFile, const QByteArray& commandLine, const QByteArray& data);

// The data file beside the command file.
QString DataFileOf(const QString& commandFile);

// The save dialog of a batch export.
platform::FileDialogRequest CommandFileRequest();
// True when the data file may be written: it is new, or the user lets it be replaced.
bool MayWriteDataFile(const QString& dataFile);

} // namespace ParameterBatchExport
