#pragma once
// The complete USB report file (".qvu"): the node list of one computer with a
// text that names the computer and the moment of the export, closed by a
// CRC-32 over everything before it.

#include "usb/USBNodeList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QLocale>
#include <QString>

// The computer's name, a blank and, in parentheses, the moment as the locale writes a short date and a time.
QString UsbReportComputerText(const QString& computerName, const QDateTime& moment, const QLocale& locale);

// The largest report file read: the nodes of one computer take kilobytes.
inline constexpr qint64 kLargestUsbReportBytes = qint64(16) << 20;

// The whole file.
QByteArray WriteUsbReport(const USBNodeList& list, const QString& computerText);

enum class UsbReportStatus { Loaded, NotAReport, NewerVersion, BadChecksum, Damaged };

struct UsbReportContents {
    UsbReportStatus Status = UsbReportStatus::Damaged;
    // Only when loaded.
    QString ComputerText;
    USBNodeList List;
};

// Reads a file's bytes. A list is loaded only when every count fits the bytes
// it claims and every link stays inside the list and forms one tree.
[[nodiscard]] UsbReportContents ReadUsbReport(QByteArrayView bytes);

// What the user is told about a file that was not loaded.
QString UsbReportRefusal(UsbReportStatus status);
