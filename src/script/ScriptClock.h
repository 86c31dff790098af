#pragma once
// The texts and numbers of the date, time, tick count and random commands.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <cstdint>

namespace script {

inline constexpr int32_t MaxDateTimeForm = 8;

// Form 0 is the system locale's short date; 1 to 3 day, month, year; 4 all
// three as M-D-YYYY; 5 to 8 the same with leading zeros.
QString DateText(const QDate& date, int32_t form);
// Form 0 is the system locale's time with seconds; 1 to 3 hour, minute,
// second; 4 all three as H-M-S; 5 to 8 the same with leading zeros.
QString TimeText(const QTime& time, int32_t form);

// Milliseconds since the system started, wrapping at 2^32.
uint32_t TickCount();

// The next of one program-wide sequence of fractions 0 <= f < 1 that starts
// the same at every program start.
float RandomFraction();
// 0 to limit - 1 (0 for a limit of 0 or 1).
double RandomBelow(float fraction, double limit);
// low to high inclusive, the bounds taken in either order.
double RandomBetween(float fraction, double low, double high);

} // namespace script
