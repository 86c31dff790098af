#include "options/CommOptionTable.h"

#include "options/OptionsNumbers.h"

#include <QRegularExpression>

#include <array>

namespace CommOptions {

namespace {

using Settings = clsCommuncationSettings;
using Io = clsCommuncation;

constexpr int32_t kSerial = Io::InterfaceSerial;
constexpr int32_t kParallel = Io::InterfaceParallel;
constexpr int32_t kUsb = Io::InterfaceUSB;
constexpr int32_t kTcp = Io::InterfaceTCPIP;

constexpr const char* kTo65535 = "The valid range for this value is 0 to 65,535. Please check your entry.";
constexpr const char* kFrom1To65535 = "The valid range for this value is 1 to 65,535. Please check your entry.";
constexpr const char* kCommunityRefusal =
    "This field must be less than 32 characters, and may only contain alphanumeric characters, the '-' character "
    "and the '_' character. Please check your entry.";

const std::array<CommOption, 15> kTable{{
    {"Automatic Retries", "Retries", " tries", kSerial | kParallel | kTcp, "0", 0, 32,
     "The valid range for this value is 0 to 32. Pease check your entry.", &Settings::Retries, nullptr, nullptr,
     nullptr},
    {"Serial Read Timeout", "SerialReadTimeoutBase", "ms", kSerial, "2500", 0, 65535, kTo65535,
     &Settings::SerialReadTimeoutBase, nullptr, nullptr, nullptr},
    {"Serial Write Timeout", "SerialWriteTimeoutBase", "ms", kSerial, "2500", 0, 65535, kTo65535,
     &Settings::SerialWriteTimeoutBase, nullptr, nullptr, nullptr},
    {"Serial Transmit Block Size", "SerialTransmitBlockSize", " bytes", kSerial, "512", 1, 65535, kFrom1To65535,
     &Settings::SerialTransmitBlockSize, nullptr, nullptr, nullptr},
    {"Parallel Write Timeout", "ParalleWriteTimeoutBase", "ms", kParallel, "5000", 2000, 131072,
     "The valid range for this value is 2,000 to 131,072. Please check your entry.", &Settings::ParalleWriteTimeoutBase,
     nullptr, nullptr, nullptr},
    {"Transmit Block Size", "TransmitBlockSize", " bytes", kParallel | kUsb | kTcp, "8192", 1, 65535, kFrom1To65535,
     &Settings::TransmitBlockSize, nullptr, nullptr, nullptr},
    {"TCP/IP Write Timeout", "TCPWriteTimeout", "ms", kTcp, "5000", 0, 65535, kTo65535, &Settings::TCPWriteTimeout,
     nullptr, nullptr, nullptr},
    {"SNMP Request Timeout", "SNMPTimeout", "ms", kTcp, "1000", 0, 65535, kTo65535, &Settings::SNMPTimeout, nullptr,
     &Io::setSNMPTimeout, nullptr},
    {"SNMP Request Retires", "SNMPRetries", " tries", kTcp, "3", 0, 255,
     "The valid range for this value is 0 to 255. Please check your entry.", &Settings::SNMPRetries, nullptr,
     &Io::setSNMPRetires, nullptr},
    {"SNMP GET Community", "GetCommunity", "", kTcp, "marlin", 0, 0, kCommunityRefusal, nullptr,
     &Settings::GetCommunity, nullptr, &Io::setSNMPGetCommunity},
    {"SNMP SET Community", "SetCommunity", "", kTcp, "gumdrop", 0, 0, kCommunityRefusal, nullptr,
     &Settings::SetCommunity, nullptr, &Io::setSNMPSetCommunity},
    {"USB Read Block Size", "USBReadBlockSize", " bytes", kUsb, "1024", 1, 65535, kFrom1To65535,
     &Settings::USBReadBlockSize, nullptr, nullptr, nullptr},
    {"USB Read Timeout", "USBReadTimeout", "ms", kUsb, "120", 1, 65535, kFrom1To65535, &Settings::USBReadTimeout,
     nullptr, nullptr, nullptr},
    {"USB Write Timeout", "USBWriteTimeout", "ms", kUsb, "5000", 0, 131071,
     "The valid range for this value is 0 to 131,071 (0 = infinite). Please check your entry.",
     &Settings::USBWriteTimeout, nullptr, nullptr, nullptr},
    {"Return Data Concatenation Timer", "ConcatenationTimer", "ms", kSerial | kParallel | kUsb | kTcp, "120", 0, 65535,
     "The valid range for this value is 0 (disabled) to 65,535. Please check your entry.",
     &Settings::ConcatenationTimer, nullptr, nullptr, nullptr},
}};

// A plain number in the C locale: no grouping, no currency, no exponent.
bool IsPlainNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    return pattern.match(text).hasMatch();
}

bool IsCommunityName(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9_-]{1,32}$"));
    return pattern.match(text).hasMatch();
}

// The number the row takes from the text, when it takes one.
std::optional<int32_t> AcceptedNumber(const CommOption& option, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!IsPlainNumber(trimmed))
        return std::nullopt;
    const std::optional<int32_t> number = OptionsNumbers::WholeNumber(trimmed);
    if (!number || *number < option.minimum || *number > option.maximum)
        return std::nullopt;
    return number;
}

} // namespace

std::span<const CommOption> Table() { return kTable; }

std::vector<const CommOption*> RowsFor(int32_t kind)
{
    std::vector<const CommOption*> rows;
    for (const CommOption& option : kTable)
        if (kind != 0 && (option.kinds & kind) == kind)
            rows.push_back(&option);
    return rows;
}

int32_t KindOfPort(const QString& transmitPort)
{
    if (transmitPort.startsWith(QLatin1String("TCP/IP:")))
        return kTcp;
    const int32_t kind = Io::GetInterfaceFromPortName(transmitPort);
    return kind == kSerial || kind == kParallel || kind == kUsb || kind == kTcp ? kind : 0;
}

QString ValueText(const CommOption& option, const clsCommuncationSettings& settings)
{
    if (option.community)
        return (settings.*option.community)();
    return QString::number((settings.*option.number)());
}

QString Refusal(const CommOption& option, const QString& text)
{
    const bool accepted = option.community ? IsCommunityName(text) : AcceptedNumber(option, text).has_value();
    return accepted ? QString() : QString::fromLatin1(option.refusal);
}

QString Store(const CommOption& option, const QString& text, clsCommuncation& io)
{
    if (QString refusal = Refusal(option, text); !refusal.isEmpty())
        return refusal;
    clsCommuncationSettings& settings = *io.CommSettings;
    if (option.community) {
        settings.*option.community = text;
        if (option.pushCommunity)
            (io.*option.pushCommunity)(text);
    } else {
        const int32_t number = *AcceptedNumber(option, text);
        settings.*option.number = number;
        if (option.pushNumber)
            (io.*option.pushNumber)(number);
    }
    io.ClosePorts(false);
    io.QueryOpenPorts(false);
    return QString();
}

} // namespace CommOptions
