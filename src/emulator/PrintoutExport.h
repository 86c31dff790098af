#pragma once
// Writes a retained printout to a file: its received bytes as they came, or its
// picture as a one-bit BMP file.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace PrintoutExport {

// The BMP file of a page image of `lines` lines of `widthBytes` bytes: top line
// first, white for a clear bit and black for a set one, 8 dots per mm. Lines
// the image lacks are white.
QByteArray BitmapFile(const QByteArray& image, int32_t widthBytes, int32_t lines);

// Replaces the file as a whole or leaves it as it was; the failure's text, or
// empty when written.
[[nodiscard]] QString WriteFile(const QString& fileName, const QByteArray& contents);

// What a buffer file of a page whose record was cut tells its user: the
// bytes it holds, the page's first bytes it lacks, and the bound that dropped them.
QString RecordCutText(const QString& fileName, qint64 keptBytes, qint64 droppedBytes, qint64 recordLimit);

} // namespace PrintoutExport
