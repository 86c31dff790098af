#pragma once
// The USB enumeration's error list: the operation where a failure arose writes
// its cause, and every caller that gives up adds a trace record, so the list
// reads like a call stack from the cause outwards.

#include <QList>
#include <QString>

// Internal codes.
namespace USBError {
inline constexpr qint32 Internal = 1;
inline constexpr qint32 IllegalFunctionCall = 2;
inline constexpr qint32 UnknownApiError = 3;
inline constexpr qint32 DataError = 4;
inline constexpr qint32 InvalidData = 5;
inline constexpr qint32 OutOfData = 6;
inline constexpr qint32 MissingNodeName = 7;
inline constexpr qint32 NoDeviceConnected = 8;
inline constexpr qint32 PortNotFound = 9;
inline constexpr qint32 UnsupportedHubType = 10;
inline constexpr qint32 UnsupportedRegistryValue = 11;
} // namespace USBError

// The ErrorKind of a record.
namespace USBErrorKind {
inline constexpr qint32 Trace = 0; // a trace written into an empty list
inline constexpr qint32 Internal = 1;
inline constexpr qint32 Windows = 2;
} // namespace USBErrorKind

struct USBErrorRecord {
    qint32 Code = 0;
    QString Source;
    qint32 Location = 0;
    qint32 ErrorKind = 0;

    bool operator==(const USBErrorRecord&) const = default;
};

struct USBErrorList {
    qint32 ErrorCount = 0;
    QList<USBErrorRecord> Errors;
};

// The list is module-wide and used from the one thread that runs the report.
void ClearUSBErrors();
void AddUSBError(qint32 code, const QString& source, qint32 location, qint32 kind);
void AddUSBInternalError(qint32 code, const QString& source, qint32 location);
// A Windows error number; 0 becomes the internal "Unknown Windows API error".
void AddUSBApiError(qint32 windowsError, const QString& source, qint32 location);
// The code and kind of the last record, under the caller's own source and location.
void AddUSBErrorTrace(const QString& source, qint32 location);
USBErrorList USBGetErrorList();

// The text of an internal code; "<Undefined error>" for any other number.
QString USBErrorText(qint32 code);
