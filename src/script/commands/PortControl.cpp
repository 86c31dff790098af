#include "script/commands/PrinterCommands.h"

#include "core/mdlError.h"
#include "platform/CodePage1252.h"
#include "platform/SerialLineControl.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/commands/CommandSupport.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace script::commands {
namespace {

constexpr double kMinBaud = 75;
constexpr double kMaxBaud = 1024576;
constexpr int32_t kRed = 255;

// Open ports close; the transmit port opens again when it is left open. A
// failure is the connection's to show, never the command's.
void ReopenPorts(clsCommuncation& connection)
{
    connection.ClosePorts(false);
    (void)connection.QueryOpenPorts(false);
}

// "ON" or "OFF" as written (quotes left out), in any case.
int32_t SwitchWord(clsScriptCommandServices& Services, const ParsedCommand& record, bool& on)
{
    const ScriptElement& word = record.Elements[1];
    const QString text = Services.GetScriptTextUpper(word.Start, word.Length);
    if (text != QLatin1String("ON") && text != QLatin1String("OFF"))
        return ErrorAt(Services, word, ErrUnrecognizedCommand);
    on = text == QLatin1String("ON");
    return 0;
}

// The switch commands: standing alone, one switch word, then the change.
int32_t SwitchCommand(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status,
                      void (*apply)(clsCommuncation&, bool))
{
    if (!Services.CheckNotExpression(record, Status) || !Services.CheckParmCount(2, 2, record, Status))
        return Status;
    bool on = false;
    if (const int32_t result = SwitchWord(Services, record, on); result != 0)
        return result;
    clsCommuncation* connection = RunConnection(Services, record, Status);
    if (connection != nullptr)
        apply(*connection, on);
    return Status;
}

// The four characters behind the first marker in a device name; empty without one.
QString IdAfter(const QString& deviceName, QLatin1StringView marker)
{
    const qsizetype at = deviceName.indexOf(marker);
    return at < 0 ? QString() : deviceName.mid(at + marker.size(), 4);
}

} // namespace

int32_t ExecRecycleIO(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckNotExpression(record, Status) || !Services.CheckNoParms(record, Status))
        return Status;
    // A simple run only converts notation: it leaves the ports alone.
    if (!Services.CheckNotSimpleMode(record, Status, true))
        return 0;
    if (clsCommuncation* connection = RunConnection(Services, record, Status))
        ReopenPorts(*connection);
    return Status;
}

int32_t ExecPollEnabled(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return SwitchCommand(Services, record, Status,
                         [](clsCommuncation& connection, bool on) { connection.setPollEnabled(on); });
}

int32_t ExecLeavePortsOpen(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return SwitchCommand(Services, record, Status, [](clsCommuncation& connection, bool on) {
        connection.CommSettings->LeavePortsOpen = on;
        ReopenPorts(connection);
    });
}

int32_t ExecSerialControl(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    using platform::SerialLineFunction;
    static const std::array<std::pair<QLatin1StringView, SerialLineFunction>, 8> kWords{{
        {QLatin1StringView("SETXOFF"), SerialLineFunction::SetXoff},
        {QLatin1StringView("SETXON"), SerialLineFunction::SetXon},
        {QLatin1StringView("SETRTS"), SerialLineFunction::SetRts},
        {QLatin1StringView("CLRRTS"), SerialLineFunction::ClearRts},
        {QLatin1StringView("SETDTR"), SerialLineFunction::SetDtr},
        {QLatin1StringView("CLRDTR"), SerialLineFunction::ClearDtr},
        {QLatin1StringView("SETBREAK"), SerialLineFunction::SetBreak},
        {QLatin1StringView("CLRBREAK"), SerialLineFunction::ClearBreak},
    }};
    if (!Services.CheckNotExpression(record, Status) || !Services.CheckParmCount(2, 2, record, Status))
        return Status;
    clsCommuncation* connection = RunConnection(Services, record, Status);
    if (connection == nullptr || connection->CurrentInterface() != clsCommuncation::InterfaceSerial)
        return Status;
    const QString word = TextParm(Services, record, 1, Status).toUpper();
    if (Status != 0)
        return Status;
    const auto found = std::find_if(kWords.begin(), kWords.end(), [&](const auto& row) { return word == row.first; });
    if (found == kWords.end())
        return ErrorAt(Services, record.Elements[1], ErrMalformedParameter);
    if (platform::SerialLineEscape(connection->GetPortHandle(), found->second) != 0)
        return ErrorAt(Services, record.Elements[1], ErrWindows);
    return 0;
}

int32_t ExecBaudB(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(1, 2, record, Status))
        return Status;
    clsCommuncation* connection = RunConnection(Services, record, Status);
    if (connection == nullptr)
        return Status;
    if (record.ElementCount == 2) {
        const double rate = NumberParm(Services, record, 1, kMinBaud, kMaxBaud, Status);
        // What the script gathered so far goes out at the old rate.
        if (Status != 0 || !Services.FlushOutput(Status))
            return Status;
        connection->CommSettings->BaudRate = int32_t(std::lround(rate));
        ReopenPorts(*connection);
    }
    return Nested(record) ? Services.EmitNumber(connection->CommSettings->BaudRate(), record, Status) : Status;
}

int32_t ExecPortInfo(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 2, record, Status))
        return Status;
    const auto code = int32_t(std::lround(NumberParm(Services, record, 1, 0, kMaxSigned, Status)));
    clsCommuncation* connection = Status == 0 ? RunConnection(Services, record, Status) : nullptr;
    if (connection == nullptr)
        return Status;
    const bool usb = connection->CurrentInterface() == clsCommuncation::InterfaceUSB;
    const auto emitNumber = [&](int32_t value) { return Services.EmitNumber(uint32_t(value), record, Status); };
    const auto emitUsbText = [&](const QString& name, const QString& text) {
        if (!usb)
            return 0;
        if (name.isEmpty())
            return ErrorAt(Services, record.Elements[0], ErrInternal);
        return Services.EmitString(text, record, Status);
    };
    int32_t count = 0;
    switch (code) {
    case 1:
        return emitNumber(connection->SerialStatus());
    case 2:
        return emitNumber(connection->ParallelStatus());
    case 16:
        return emitNumber(connection->CurrentInterface());
    case 32:
    case 33:
    case 34: {
        const QString name = usb ? connection->TrueUSBName(false) : QString();
        const QString text = code == 32 ? name : IdAfter(name, QLatin1StringView(code == 33 ? "vid_" : "pid_"));
        return emitUsbText(name, text);
    }
    case 35: {
        const QString name = usb ? connection->TrueUSBParentName(false) : QString();
        return emitUsbText(name, name);
    }
    case 48:
        return Services.EmitBytes(connection->GetUSBLPTStatus(connection->GetPortHandle(), count), record, Status);
    case 49:
        return Services.EmitBytes(
            connection->GetUSBPrintIEEE1284IDStringAsByteArray(connection->GetPortHandle(), count), record, Status);
    case 192:
        return Services.EmitBytes(connection->GetIEEE1284IDStringAsByteArray(connection->GetPortHandle(), count),
                                  record, Status);
    case 193:
        return Services.EmitBytes(connection->GetRawIEEE1284IDStringAsByteArray(connection->GetPortHandle(), count),
                                  record, Status);
    case 62:
        return Services.EmitString(connection->TCP_IP_Addr(), record, Status);
    case 63:
        return Services.EmitString(connection->TCP_IP_Port(), record, Status);
    default:
        return Status;
    }
}

int32_t ExecDeviceControl(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(3, 4, record, Status))
        return Status;
    // Words above 2147483647 travel as their two's complement.
    const auto code = int32_t(uint32_t(NumberParm(Services, record, 1, 0, kMaxUnsigned, Status)));
    const auto value = Status == 0 ? int32_t(uint32_t(NumberParm(Services, record, 2, 0, kMaxUnsigned, Status))) : 0;
    const QString data = Status == 0 && record.ElementCount == 4 ? TextParm(Services, record, 3, Status) : QString();
    clsCommuncation* connection = Status == 0 ? RunConnection(Services, record, Status) : nullptr;
    if (connection == nullptr)
        return Status;
    return Services.EmitBytes(connection->DeviceControl(code, value, platform::ToCp1252(data)), record, Status);
}

int32_t ExecGetPrinterData(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    clsCommuncation* connection = RunConnection(Services, record, Status);
    if (connection == nullptr)
        return Status;
    if (connection->CurrentInterface() != clsCommuncation::InterfaceDriver) {
        Services.MarkFrom(record, 1);
        return ErrInvalidForPortType;
    }
    if (!Services.CheckNotSimpleMode(record, Status, false) || !Services.CheckParmCount(2, 2, record, Status))
        return Status;
    // The name as written: neither evaluated nor read from a variable.
    const ScriptElement& name = record.Elements[1];
    const QString valueName = Services.GetScriptText(name.Start, name.Length);
    int32_t result = 0;
    const QString text = connection->EasyGetPrinterData(
        connection->CommSettings->TransmitPort().mid(clsCommuncation::kDriverPortPrefix.size()), valueName, result);
    if (result == 0)
        return Nested(record) ? Services.EmitString(text, record, Status) : Status;
    if (Nested(record))
        return Services.EmitBytes({}, record, Status);
    Services.WindowText(QStringLiteral("GetPrinterData ") + valueName + QStringLiteral(" returned an error: ") +
                            mdlError::GetErrorText(result) + QStringLiteral("\r\n"),
                        kRed);
    return Status;
}

} // namespace script::commands
