#include "script/commands/PrinterCommands.h"

#include "printer/LeadingNumber.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/commands/CommandSupport.h"
#include "script/commands/SettingsCapture.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace script::commands {
namespace {

using Settings = clsCommuncationSettings;

// How a setting's value is checked before it is taken.
// A WholeNumber is range-checked like a Number and is taken from the whole text.
enum class ValueKind { Text, Switch, Number, WholeNumber, List, Community };

using Apply = void (*)(clsCommuncation& connection, const QString& text, double number);

struct SettingRow {
    const char* name;
    ValueKind kind;
    double min = 0;
    double max = 0;
    std::array<const char*, 4> accepted{};
    Apply apply = nullptr;
};

template <auto Member> void SetText(clsCommuncation& connection, const QString& text, double)
{
    (*connection.CommSettings).*Member = text;
}
template <auto Member> void SetSwitch(clsCommuncation& connection, const QString& text, double)
{
    (*connection.CommSettings).*Member = ParseTrueFalse(text);
}
template <auto Member> void SetWhole(clsCommuncation& connection, const QString&, double number)
{
    auto& field = (*connection.CommSettings).*Member;
    field = static_cast<typename std::remove_reference_t<decltype(field)>::value_type>(std::nearbyint(number));
}
void SetPollEnabled(clsCommuncation& connection, const QString& text, double)
{
    connection.setPollEnabled(ParseTrueFalse(text));
}
void SetStopBits(clsCommuncation& connection, const QString&, double number)
{
    connection.CommSettings->StopBits = float(number);
}
// Taken from the whole text, which the check has found to be a number.
template <auto Member> void SetFromText(clsCommuncation& connection, const QString& text, double)
{
    (*connection.CommSettings).*Member = int32_t(std::nearbyint(printer::LeadingValue(text)));
}

constexpr double kShort = 65535;

const std::array<SettingRow, 36> kSettings{{
    {"TransmitPort", ValueKind::Text, 0, 0, {}, SetText<&Settings::TransmitPort>},
    {"PollBeforeWrite", ValueKind::Switch, 0, 0, {}, SetSwitch<&Settings::PollBeforeWrite>},
    {"PollEnabled", ValueKind::Switch, 0, 0, {}, SetPollEnabled},
    {"USBAutoConnect", ValueKind::Switch, 0, 0, {}, SetSwitch<&Settings::USBAutoConnect>},
    {"ForceParNeg", ValueKind::Switch, 0, 0, {}, SetSwitch<&Settings::ForceParNeg>},
    {"ParReadNeg", ValueKind::Number, 0, 4095, {}, SetWhole<&Settings::ParReadNeg>},
    {"ParWriteNeg", ValueKind::Number, 0, 4095, {}, SetWhole<&Settings::ParWriteNeg>},
    {"LeavePortsOpen", ValueKind::Switch, 0, 0, {}, SetSwitch<&Settings::LeavePortsOpen>},
    {"BaudRate", ValueKind::WholeNumber, 75, 1024576, {}, SetFromText<&Settings::BaudRate>},
    {"Parity", ValueKind::List, 0, 0, {"Even", "Odd", "None"}, SetText<&Settings::Parity>},
    {"StopBits", ValueKind::List, 0, 0, {"1", "1.5", "2"}, SetStopBits},
    {"DataBits", ValueKind::List, 0, 0, {"8", "7"}, SetFromText<&Settings::DataBits>},
    {"Handshaking",
     ValueKind::List,
     0,
     0,
     {"None", "XON/XOFF", "Hardware (Windows)", "Hardware (Quorvel)"},
     SetText<&Settings::Handshaking>},
    {"SerialTransmitBlockSize", ValueKind::Number, 1, kShort, {}, SetWhole<&Settings::SerialTransmitBlockSize>},
    {"TransmitBlockSize", ValueKind::Number, 1, kShort, {}, SetWhole<&Settings::TransmitBlockSize>},
    {"ConcatenationTimer", ValueKind::Number, 0, kShort, {}, SetWhole<&Settings::ConcatenationTimer>},
    {"Retries", ValueKind::Number, 0, 32, {}, SetWhole<&Settings::Retries>},
    {"TCPWriteTimeout", ValueKind::Number, 0, kShort, {}, SetWhole<&Settings::TCPWriteTimeout>},
    {"USBReadBlockSize", ValueKind::Number, 1, kShort, {}, SetWhole<&Settings::USBReadBlockSize>},
    {"USBReadTimeout", ValueKind::Number, 0, kShort, {}, SetWhole<&Settings::USBReadTimeout>},
    {"USBWriteTimeout", ValueKind::Number, 0, 131071, {}, SetWhole<&Settings::USBWriteTimeout>},
    {"ParalleWriteTimeoutBase", ValueKind::Number, 0, kShort, {}, SetWhole<&Settings::ParalleWriteTimeoutBase>},
    {"SerialWriteTimeoutMultiplier",
     ValueKind::Number,
     0,
     kShort,
     {},
     SetWhole<&Settings::SerialWriteTimeoutMultiplier>},
    {"SerialWriteTimeoutBase", ValueKind::Number, 0, kShort, {}, SetWhole<&Settings::SerialWriteTimeoutBase>},
    {"SerialReadTimeoutMultiplier", ValueKind::Number, 0, kShort, {}, SetWhole<&Settings::SerialReadTimeoutMultiplier>},
    {"SerialReadTimeoutBase", ValueKind::Number, 0, kShort, {}, SetWhole<&Settings::SerialReadTimeoutBase>},
    {"DisableParallelStatusCheck", ValueKind::Switch, 0, 0, {}, SetSwitch<&Settings::DisableParallelStatusCheck>},
    {"DisablePrinterChecking", ValueKind::Switch, 0, 0, {}, SetSwitch<&Settings::DisablePrinterChecking>},
    {"PortShiftName", ValueKind::Text, 0, 0, {}, SetText<&Settings::SavePortName>},
    {"PortShiftDriverName", ValueKind::Text, 0, 0, {}, SetText<&Settings::SaveDriverName>},
    {"PortShifting", ValueKind::Switch, 0, 0, {}, SetSwitch<&Settings::PortShifted>},
    {"SetCommunity", ValueKind::Community, 0, 0, {}, SetText<&Settings::SetCommunity>},
    {"GetCommunity", ValueKind::Community, 0, 0, {}, SetText<&Settings::GetCommunity>},
    {"SNMPTimeout", ValueKind::Number, 0, kShort, {}, SetWhole<&Settings::SNMPTimeout>},
    {"SNMPRetries", ValueKind::Number, 0, 255, {}, SetWhole<&Settings::SNMPRetries>},
    {"SNMPDisable", ValueKind::Switch, 0, 0, {}, SetSwitch<&Settings::SNMPDisable>},
}};

const SettingRow* FindSetting(const QString& name)
{
    for (const SettingRow& row : kSettings)
        if (name == QLatin1String(row.name))
            return &row;
    return nullptr;
}

// 0 when the value may be taken, else the error that refuses it.
int32_t CheckValue(const SettingRow& row, const QString& text, double number)
{
    switch (row.kind) {
    case ValueKind::Number:
    case ValueKind::WholeNumber:
        if (number < row.min)
            return ErrBelowMinimum;
        if (number > row.max)
            return ErrAboveMaximum;
        return row.kind == ValueKind::WholeNumber && !printer::IsWholeNumber(text) ? ErrMalformedParameter : 0;
    case ValueKind::List:
        for (const char* accepted : row.accepted)
            if (accepted && text == QLatin1String(accepted))
                return 0;
        return ErrInvalidConfigurationOption;
    case ValueKind::Community: {
        static const QRegularExpression community(QStringLiteral("^[a-zA-Z0-9_-]{1,32}$"));
        return community.match(text).hasMatch() ? 0 : ErrInvalidConfigurationOption;
    }
    case ValueKind::Text:
    case ValueKind::Switch:
        break;
    }
    return 0;
}

// CAPTURE and RESTORE: the whole copy, or the one setting an option word names.
int32_t CaptureOrRestore(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status, bool capture)
{
    if (!Services.CheckNotExpression(record, Status))
        return Status;
    if (record.ElementCount > 2) {
        Services.CheckNoParms(record, Status);
        return Status;
    }
    clsCommuncation* connection = RunConnection(Services, record, Status);
    if (!connection)
        return Status;
    SettingsCapture& copies = Services.CapturedSettings();
    if (record.ElementCount == 1) {
        if (capture)
            copies.CaptureAll(Services.GeneralSettings(), *connection);
        else
            copies.RestoreAll(Services.GeneralSettings(), *connection);
        return 0;
    }
    const std::optional<SettingsCapture::Option> option =
        SettingsCapture::OptionOf(Services.GetScriptTextUpper(record.Elements[1].Start, record.Elements[1].Length));
    if (!option)
        return ErrorAt(Services, record.Elements[1], ErrUnrecognizedCommand);
    if (capture)
        copies.Capture(*option, *connection);
    else
        copies.Restore(*option, *connection);
    return 0;
}

} // namespace

bool ParseTrueFalse(const QString& text)
{
    const QString upper = text.toUpper();
    if (upper == QLatin1String("TRUE"))
        return true;
    if (upper == QLatin1String("FALSE"))
        return false;
    return printer::IsWholeNumber(text) && printer::LeadingValue(text) != 0;
}

int32_t ExecConfigSet(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 5, record, Status))
        return Status;
    const QString name = TextParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    if (record.ElementCount < 3)
        return ErrorAt(Services, record.Elements[1], ErrWrongParameterType);
    const QString text = TextParm(Services, record, 2, Status);
    if (Status != 0)
        return Status;
    // The keep-ports flag may stand in the third or the fourth parameter.
    bool keepPorts = false;
    for (int32_t n = 3; n < record.ElementCount; ++n) {
        keepPorts = NumberParm(Services, record, n, 0, kMaxSigned, Status) != 0 || keepPorts;
        if (Status != 0)
            return Status;
    }
    const SettingRow* row = FindSetting(name);
    if (!row)
        return ErrorAt(Services, record.Elements[1], ErrInvalidConfigurationOption);
    const double number = printer::LeadingValue(text);
    if (const int32_t refused = CheckValue(*row, text, number); refused != 0)
        return ErrorAt(Services, record.Elements[2], refused);
    clsCommuncation* connection = RunConnection(Services, record, Status);
    if (!connection)
        return Status;
    row->apply(*connection, text, number);
    if (!keepPorts) {
        connection->ClosePorts(false);
        connection->QueryOpenPorts(false);
    }
    return 0;
}

int32_t ExecConfigGet(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 3, record, Status))
        return Status;
    const QString name = TextParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    const auto format = record.ElementCount > 2 ? int32_t(NumberParm(Services, record, 2, 0, 2, Status)) : 2;
    if (Status != 0)
        return Status;
    clsCommuncation* connection = RunConnection(Services, record, Status);
    if (!connection)
        return Status;
    const QString text = connection->CommSettings->GetSetting(name);
    const bool asNumber = format == 1 || (format == 0 && printer::LeadingNumber(text).has_value());
    if (!asNumber)
        return Services.EmitString(text, record, Status);
    const double number = printer::LeadingValue(text);
    if (number < -kMaxSigned || number > kMaxSigned)
        return ErrorAt(Services, record.Elements[0], ErrOverflow);
    const double whole = std::nearbyint(number);
    return Services.EmitNumber(whole < 0 ? whole + 4294967296.0 : whole, record, Status);
}

int32_t ExecCapture(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return CaptureOrRestore(Services, record, Status, true);
}

int32_t ExecRestore(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return CaptureOrRestore(Services, record, Status, false);
}

} // namespace script::commands
