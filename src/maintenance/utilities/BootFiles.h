#pragma once
// The image files of the boot loaders, read whole and checked before a byte
// goes to the printer.

#include <QByteArray>
#include <QString>

#include <optional>

namespace BootFiles {

// The largest RAM loader the controller takes.
inline constexpr qsizetype kRamLoaderLimit = 14336;

// A checked file: its bytes, or the message that refuses it.
struct Image {
    QByteArray data;
    QString failure;
};

// A RAM loader: present, at most 14336 bytes, not empty, of file type "RAMBOOT".
Image ReadRamLoader(const QString& fileName);
// Printer firmware: present, not empty, of file type "APP".
Image ReadFirmware(const QString& fileName);
// An MRXM3 firmware file: present, not empty, beginning with "$FRM$" and holding a ":".
Image ReadMRXMFirmware(const QString& fileName);
// The bootware of an MRXM3 firmware file: from its first ":" to its end, less a
// final line feed.
QByteArray MRXMBootware(const QByteArray& firmware);

} // namespace BootFiles
