#pragma once
// The printer formats a monochrome bitmap converts to: KDS labels, logotypes,
// MRXM graphics and kiosk graphics pages.

#include "graphics/MonochromeBitmap.h"

#include <QString>

class clsConvertGraphics;

namespace mdlConversion {

// Labels with the picture as binary graphic fields: one field per run of
// inked rows, trimmed to its ink, or one field of the whole picture.
QByteArray KDSConversion(const MonochromeBitmap& Bitmap);
QByteArray KDSGFBConversion(const MonochromeBitmap& Bitmap);

// Logotype data (also the logotype file): number, row bytes, height, a name
// of 13 bytes, the rows. Empty with Failed set when the picture or the number
// exceeds the logotype limits (the user is told); Name comes back as written.
QByteArray LogotypeConversion(const MonochromeBitmap& Bitmap, uint8_t Number, QString& Name, bool& Failed);
// The data's length, or -1 when the picture exceeds the logotype limits.
int32_t GetLogotypeSize(const MonochromeBitmap& Bitmap);

// The MRXM graphic command with its rows; empty with Failed set when the
// picture is too wide (the user is told).
QByteArray MRXMGraphicsConversion(const MonochromeBitmap& Bitmap, bool& Failed);
// The data's length, or -1 when the picture is too wide.
int32_t GetMRXMGraphicsSize(const MonochromeBitmap& Bitmap);

// Kinds of kiosk graphics page.
enum class GraphicsPageKind { Plain = 1, Compressed = 2, WideHead = 3 };
QByteArray GraphicsPage(const MonochromeBitmap& Bitmap, GraphicsPageKind Kind, clsConvertGraphics& Converter);

} // namespace mdlConversion
