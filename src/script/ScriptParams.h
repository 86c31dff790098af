#pragma once
// The parameter routines that need nothing of the processor: the range checks
// and the reading of numbers and sub-ranges from parameter values.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace script {

// A parameter's value against its bounds: 0x1010 above Max, 0x100F below Min.
// Status is only written on failure; the caller marks the element.
bool CheckValueRange(double Value, double Min, double Max, int32_t& Status);
// An arithmetic result against its bounds: 0x1007 above Max, 0x101B below Min.
bool CheckResultRange(double Value, double Min, double Max, int32_t& Status);

// Up to 4 bytes, most significant first; no bytes read 0. More than 4 bytes,
// or a value above Maximum, give 0x1007 and 0. Status is always written.
double GetDoubleFromByteArray(QByteArrayView bytes, double Maximum, int32_t& Status);
// The same over the text's code page 1252 bytes.
double GetDoubleFromString(const QString& text, double Maximum, int32_t& Status);

// The bytes a reader's Start (1-based, 0 for the beginning) and Count (0 for
// all) select, cut at the end. Count becomes the number of bytes delivered; a
// Start past the end, or a negative Start or Count, delivers none.
QByteArray SelectRange(const QByteArray& bytes, int32_t Start, int32_t& Count);

} // namespace script
