#include "script/ScriptClock.h"

#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <ctime>
#include <random>
#include <utility>

namespace script {

namespace {

QString Part(int value, int zeros) { return QStringLiteral("%1").arg(value, zeros, 10, QLatin1Char('0')); }

// Forms 1 to 8 from three parts: 1 to 3 each part, 4 all three, 5 to 8 the
// same padded to their widths.
QString NumberForm(int32_t form, const std::array<int, 3>& parts, const std::array<int, 3>& widths,
                   const std::array<int, 3>& order)
{
    const bool padded = form >= 5;
    const int32_t which = padded ? form - 4 : form;
    const auto text = [&](int i) { return Part(parts[i], padded ? widths[i] : 0); };
    if (which <= 3)
        return text(which - 1);
    return text(order[0]) + u'-' + text(order[1]) + u'-' + text(order[2]);
}

// The locale's long time format without its time zone.
QString LocaleTimeText(const QTime& time)
{
    static const QRegularExpression zone(QStringLiteral(R"(\s*\bt+\b)"));
    const QLocale locale = QLocale::system();
    return locale.toString(time, locale.timeFormat(QLocale::LongFormat).remove(zone));
}

} // namespace

QString DateText(const QDate& date, int32_t form)
{
    if (form == 0)
        return QLocale::system().toString(date, QLocale::ShortFormat);
    // Day, month, year; the dashed forms put the month first.
    return NumberForm(form, {date.day(), date.month(), date.year()}, {2, 2, 4}, {1, 0, 2});
}

QString TimeText(const QTime& time, int32_t form)
{
    if (form == 0)
        return LocaleTimeText(time);
    return NumberForm(form, {time.hour(), time.minute(), time.second()}, {2, 2, 2}, {0, 1, 2});
}

uint32_t TickCount()
{
    // The boot clock goes on while the system sleeps, as the tick count always has.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return uint32_t(uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000);
}

float RandomFraction()
{
    // Default-seeded: the same sequence at every start.
    static std::mt19937 generator;
    return float(generator() >> 8) / 16777216.0f;
}

double RandomBelow(float fraction, double limit) { return std::floor(double(fraction) * limit); }

double RandomBetween(float fraction, double low, double high)
{
    if (high < low)
        std::swap(low, high);
    return std::floor((high - low + 1) * double(fraction) + low);
}

} // namespace script
