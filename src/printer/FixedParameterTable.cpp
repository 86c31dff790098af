#include "FixedParameterTable.h"

#include <QtGlobal>

namespace FixedParameterTable {

namespace {

const char* const kNames[kNewFirmwareCount] = {"Printer Width",
                                               "Character Parameters",
                                               "Character Set",
                                               "Not Used",
                                               "Language",
                                               "Baud Rate",
                                               "Data Bits",
                                               "Parity",
                                               "Handshaking",
                                               "Top-of-Form Maximum",
                                               "Top-of-Form Minimum",
                                               "Burn Time",
                                               "CR Function",
                                               "Byte 1, Portrait Page Length",
                                               "Byte 2, Portrait Page Length",
                                               "Line Spacing",
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               "Windows Mode",
                                               "Byte 1, Page Length Minimum",
                                               "Byte 2, Page Length Minimum",
                                               "Autocut After Form Feed",
                                               "Variable Document Length",
                                               "Top-of-Form Marked Paper",
                                               "Presenter Motor Status",
                                               "Byte 1, Landscape Page Length",
                                               "Byte 2, Landscape Page Length",
                                               "Eject mtr calibrate",
                                               "Byte 1 Beak feed length",
                                               "Byte 2 Beak feed length",
                                               "Docs Printed after paper low sensed.",
                                               "Holdback if receipt not taken"};

constexpr int32_t kFirstTab = 17;
constexpr int32_t kLastTab = 32;

bool Listed(int32_t number) { return number >= 1 && number <= kNewFirmwareCount; }

QString RangeMessage(int32_t minimum, int32_t maximum)
{
    return QStringLiteral("Invalid value. Values range from %1 to %2.").arg(minimum).arg(maximum);
}

Range Between(int32_t minimum, int32_t maximum) { return {minimum, maximum, RangeMessage(minimum, maximum)}; }

} // namespace

QString EntryText(int32_t number)
{
    const QString name = number >= kFirstTab && number <= kLastTab ? QStringLiteral("Tab Position %1").arg(number - 16)
                                                                   : QString::fromLatin1(kNames[number - 1]);
    return QStringLiteral("%1 ").arg(number, 3, 10, QLatin1Char('0')) + name;
}

QStringList Entries(bool newFirmware)
{
    QStringList entries;
    for (int32_t number = 1; number <= (newFirmware ? kNewFirmwareCount : kOldFirmwareCount); ++number)
        entries << EntryText(number);
    return entries;
}

int32_t NumberOf(const QString& entry)
{
    bool ok = false;
    const int32_t number = entry.left(3).toInt(&ok);
    return ok ? number : 0;
}

Kind KindOf(int32_t number)
{
    if (!Listed(number))
        return Kind::None;
    switch (number) {
    case 2:
    case 3:
    case 9:
        return Kind::Bits;
    case 1:
    case 5:
    case 6:
    case 8:
    case 13:
    case 33:
    case 36:
    case 38:
    case 39:
        return Kind::List;
    default:
        return Kind::Typed;
    }
}

QList<ListEntry> ValueList(int32_t number)
{
    switch (number) {
    case 1:
        return {{QStringLiteral("60 mm"), 60}, {QStringLiteral("80 mm"), 80}, {QStringLiteral("112 mm"), 112}};
    case 5: {
        const char* const languages[] = {"Default",   "United States", "Germany",       "Great Britain", "France",
                                         "Spain 1",   "Italy",         "Sweden",        "Denmark 1",     "Norway",
                                         "Denmark 2", "Spain 2",       "Latin America", "Japan"};
        QList<ListEntry> entries;
        for (uint8_t value = 0; value < std::size(languages); ++value)
            entries.append({QString::fromLatin1(languages[value]), value});
        return entries;
    }
    case 6:
        return {{QStringLiteral("1200"), 12}, {QStringLiteral("2400"), 24},  {QStringLiteral("4800"), 48},
                {QStringLiteral("9600"), 96}, {QStringLiteral("19200"), 19}, {QStringLiteral("38400"), 38},
                {QStringLiteral("57600"), 57}};
    case 8:
        return {{QStringLiteral("None"), 0}, {QStringLiteral("Odd"), 1}, {QStringLiteral("Even"), 2}};
    case 13:
        return {{QStringLiteral("CR/LF"), 0}, {QStringLiteral("CR"), 1}};
    case 33:
        return {{QStringLiteral("Windows Mode OFF"), 0}, {QStringLiteral("Windows Mode ON"), 1}};
    case 36:
        return {{QStringLiteral("Autocut After FF OFF"), 0}, {QStringLiteral("Autocut After FF ON"), 1}};
    case 38:
        return {{QStringLiteral("Top-of-Form OFF"), 0}, {QStringLiteral("Top-of-Form ON"), 1}};
    case 39:
        return {{QStringLiteral("Presenter Enabled"), 0}, {QStringLiteral("Presenter Disabled"), 1}};
    default:
        return {};
    }
}

uint8_t ListDefault(int32_t number)
{
    switch (number) {
    case 1:
        return 80;
    case 6:
        return 96;
    case 33:
    case 36:
        return 1;
    default:
        return 0;
    }
}

std::optional<QString> FixedText(int32_t number)
{
    if (number == 4)
        return QStringLiteral("0");
    if (number == 7)
        return QStringLiteral("8");
    return std::nullopt;
}

bool BitShown(int32_t number, int32_t bit)
{
    switch (number) {
    case 2:
        return bit >= 3 && bit <= 7;
    case 3:
        return bit >= 0 && bit <= 7;
    case 9:
        return bit >= 0 && bit <= 2;
    default:
        return false;
    }
}

QString BitCaption(int32_t number, int32_t bit, bool set)
{
    if (number == 9) {
        switch (bit) {
        case 0:
            return set ? QStringLiteral("XON/XOFF") : QStringLiteral("Hardware");
        case 1:
            return set ? QStringLiteral("ACK/NAK") : QStringLiteral("Silent");
        default:
            return set ? QStringLiteral("Presenter Wait") : QStringLiteral("Computer");
        }
    }
    const char* const attributes[] = {"Landscape Mode", "Double Height", "Reversed Print", "Double Width", "Underline"};
    return bit < 3 ? QStringLiteral("Character Set") : QString::fromLatin1(attributes[bit - 3]);
}

uint8_t ByteFromBits(int32_t number, uint8_t boxes)
{
    uint8_t value = 0;
    for (int32_t bit = 0; bit < 8; ++bit)
        if (BitShown(number, bit))
            value |= uint8_t(boxes & (1u << bit));
    return value;
}

std::optional<uint8_t> LoadDefault(int32_t number)
{
    if (number >= kFirstTab && number <= kLastTab)
        return uint8_t(4 * (number - 16));
    switch (number) {
    case 7:
        return 8;
    case 9:
        return 3;
    case 10:
        return 128;
    case 11:
        return 24;
    case 12:
        return 5;
    case 14:
    case 34:
        return 3;
    case 15:
    case 35:
        return 32;
    case 37:
        return 18;
    case 40:
        return 6;
    case 41:
        return 144;
    case 42:
        return 40;
    case 45:
        return 10;
    case 46:
        return 30;
    default:
        return std::nullopt;
    }
}

std::optional<uint8_t> SetOneDefault(int32_t number)
{
    switch (number) {
    case 9:
        return 2;
    case 43:
        return 2;
    case 44:
        return 248;
    case 45:
    case 46:
        return 0;
    default:
        return LoadDefault(number);
    }
}

std::optional<Range> RangeOf(int32_t number, const Bytes& values)
{
    switch (number) {
    case 4:
        return Range{0, 0, QStringLiteral("This parameter is not used and must be set to 0.")};
    case 7:
        return Range{8, 8, QStringLiteral("The Data Bits parameter must be set to 8.")};
    case 10:
        return Between(values[11] + 1, 160);
    case 11:
        return Between(15, values[10] - 1);
    case 12:
        return Between(1, 15);
    case kFirstTab:
        return Between(1, values[18] - 1);
    case kLastTab:
        return Between(values[31] + 1, 255);
    default:
        break;
    }
    if (number > kFirstTab && number < kLastTab)
        return Between(1, 255);
    if (KindOf(number) == Kind::Bits || KindOf(number) == Kind::Typed)
        return Between(0, 255);
    return std::nullopt;
}

std::optional<int32_t> BaudRateOf(uint8_t value)
{
    switch (value) {
    case 11:
        return 115200;
    case 19:
        return 19200;
    case 24:
        return 2400;
    case 38:
        return 38400;
    case 57:
        return 57600;
    case 96:
        return 9600;
    default:
        return std::nullopt;
    }
}

} // namespace FixedParameterTable
