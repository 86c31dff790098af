#pragma once
// Opening monochrome bitmap files for the graphics encoders: the checks and
// messages the user sees, and the information text of a loaded picture.

#include "graphics/MonochromeBitmap.h"

#include <QString>

namespace mdlConversion {

// True when Path names a 1-bit bitmap; tells the user why not.
[[nodiscard]] bool ValidateBMP(const QString& Path);
// Reads Path into Bitmap; tells the user why not and leaves Bitmap unchanged.
[[nodiscard]] bool ExtractData(const QString& Path, MonochromeBitmap& Bitmap);
// "16x2px (25.00% dot coverage - 8/32)".
QString GetImageInformation(const MonochromeBitmap& Bitmap);

} // namespace mdlConversion
