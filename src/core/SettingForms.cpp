#include "SettingForms.h"

#include <QLocale>

#include <cmath>

namespace SettingForms {
namespace {
std::optional<double> ParseNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

std::optional<bool> ParseYesNo(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const auto number = ParseNumber(trimmed);
    return number ? std::optional<bool>(*number != 0.0) : std::nullopt;
}

std::optional<int64_t> ParseWhole(const QString& text, int64_t min, int64_t max)
{
    const auto number = ParseNumber(text);
    if (!number)
        return std::nullopt;
    const double rounded = std::nearbyint(*number); // the default rounding mode: half to even
    if (rounded < double(min) || rounded > double(max))
        return std::nullopt;
    return int64_t(rounded);
}

std::optional<float> Single::FromText(const QString& text)
{
    const auto number = ParseNumber(text);
    if (!number || std::fabs(*number) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*number);
}

} // namespace SettingForms
