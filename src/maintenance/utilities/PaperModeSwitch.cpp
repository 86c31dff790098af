#include "PaperModeSwitch.h"

#include "DataCollection.h"

#include "comm/clsCommuncation.h"
#include "platform/MessageBox.h"

namespace PaperModeSwitch {

namespace {

constexpr int32_t kBmMode = 35;
constexpr int32_t kDocumentMode = 36;
constexpr uint8_t kVariablePage = 2;
constexpr uint8_t kFixedPage = 0;
constexpr int32_t kFlashSettleMs = 500;

bool Send(clsCommuncation& connection, const QByteArray& bytes)
{
    return connection.WriteDataByt(bytes, int32_t(bytes.size()), false, false) == 0;
}

// Sets the parameter in the printer and stores it, when it is not set already.
void Apply(clsCommuncation& connection, CollectedPrinter& printer, int32_t number, uint8_t value)
{
    if (printer.parameters.Value(number) == value)
        return;
    if (!Send(connection, CalibrationCommands::SetParameter(uint8_t(number), value)) ||
        !Send(connection, CalibrationCommands::kStoreToFlash)) {
        platform::MsgBox(QStringLiteral("The paper mode could not be sent to the printer; it was not changed."));
        return;
    }
    connection.Sleep(kFlashSettleMs);
    printer.parameters.SetValue(number, value);
}

} // namespace

Option OptionFor(const CollectedPrinter& printer)
{
    return printer.parameters.Value(kBmMode) == 1 || printer.parameters.Value(kDocumentMode) == kVariablePage
               ? BlackMark
               : PlainPaper;
}

void Choose(clsCommuncation& connection, CollectedPrinter& printer, Option option)
{
    if (printer.firmwareAtLeast353) {
        Apply(connection, printer, kBmMode, option == BlackMark ? 1 : 0);
    } else if (option == PlainPaper) {
        Apply(connection, printer, kDocumentMode, 1);
    } else {
        if (printer.parameters.Value(kDocumentMode) == kFixedPage &&
            platform::MsgBox(QStringLiteral("With the firmware you are using, you cannot use Blackmark mode with "
                                            "Fixed Page Mode. To use Variable Page Mode instead, click OK. "
                                            "Otherwise, click cancel."),
                             platform::MsgButtons::OKCancel) != platform::vbOK)
            return;
        Apply(connection, printer, kDocumentMode, kVariablePage);
    }
    connection.ResetCancelPrint();
}

std::optional<QByteArray> OperationCommand(int32_t printerTypeIndex, bool enable)
{
    if (printerTypeIndex != 7 && printerTypeIndex != 9)
        return std::nullopt;
    const bool lastByteOn = enable == (printerTypeIndex == 9);
    return QByteArray("\x1b\x10\x01", 3) + char(lastByteOn ? 1 : 0);
}

void SwitchOperation(clsCommuncation& connection, int32_t printerTypeIndex, bool enable)
{
    const std::optional<QByteArray> command = OperationCommand(printerTypeIndex, enable);
    if (!command) {
        platform::MsgBox(QStringLiteral("Printer operation cannot be switched for this printer type."));
        return;
    }
    if (!Send(connection, *command))
        connection.ResetCancelPrint();
}

} // namespace PaperModeSwitch
