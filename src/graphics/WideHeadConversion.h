#pragma once
// The compressed graphic line stream of wide-head kiosk printers: printed rows
// as margin and packets, repeated rows as repeat counts and short white runs
// kept inside the stream.

#include "graphics/RasterRows.h"

// HeadWidth bytes of every row are sent (at most 255); white runs of up to
// WhiteRunLimit rows stay inside the stream, longer ones become feeds.
QByteArray WideHeadConversion(const RasterRows& Rows, int32_t HeadWidth, uint8_t WhiteRunLimit);
