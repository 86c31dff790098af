#pragma once
// How each kind of setting is written as text in the settings file and read back.
// A text that does not convert gives no value, and the reader takes the default.

#include <QString>

#include <cstdint>
#include <limits>
#include <optional>

namespace SettingForms {

// Yes/no read by the usual rule: "True"/"False" in any case, or a number (0 = off).
std::optional<bool> ParseYesNo(const QString& text);
// A whole number; a decimal text is rounded half to even. No value outside [min, max].
std::optional<int64_t> ParseWhole(const QString& text, int64_t min, int64_t max);

// A yes/no kept as "True" or "False".
struct Boolean {
    using value_type = bool;
    static QString ToText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
    static std::optional<bool> FromText(const QString& text) { return ParseYesNo(text); }
};

// A yes/no kept as a number: -1 on, 0 off.
struct Flag {
    using value_type = bool;
    static QString ToText(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }
    static std::optional<bool> FromText(const QString& text) { return ParseYesNo(text); }
};

// A yes/no that is set and read as a number: any number but 0 is held as -1,
// and the file keeps the number that was given.
struct LongFlag {
    using value_type = int32_t;
    static int32_t Held(int32_t value) { return value != 0 ? -1 : 0; }
    static QString ToText(int32_t value) { return QString::number(value); }
    static std::optional<int32_t> FromText(const QString& text)
    {
        const auto yes = ParseYesNo(text);
        return yes ? std::optional<int32_t>(Held(*yes)) : std::nullopt;
    }
};

template <typename T> struct Whole {
    using value_type = T;
    static QString ToText(T value) { return QString::number(value); }
    static std::optional<T> FromText(const QString& text)
    {
        const auto parsed = ParseWhole(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        return parsed ? std::optional<T>(T(*parsed)) : std::nullopt;
    }
};
using Integer = Whole<int16_t>;
using Long = Whole<int32_t>;
using Byte = Whole<uint8_t>;

// Single precision, always with "." as the decimal separator.
struct Single {
    using value_type = float;
    static QString ToText(float value) { return QString::number(double(value), 'g', 7); }
    static std::optional<float> FromText(const QString& text);
};

struct Text {
    using value_type = QString;
    static QString ToText(const QString& value) { return value; }
    static std::optional<QString> FromText(const QString& text) { return text; }
};

} // namespace SettingForms
