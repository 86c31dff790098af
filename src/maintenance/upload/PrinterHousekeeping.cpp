#include "maintenance/upload/PrinterHousekeeping.h"

#include "comm/clsCommuncation.h"
#include "platform/MessageBox.h"
#include "printer/XmlStatusReader.h"

namespace {

constexpr int32_t kPvsFamily = 11;

QByteArray CommandBytes(PrinterHousekeeping::Action action)
{
    switch (action) {
    case PrinterHousekeeping::EraseFonts:
        return QByteArrayLiteral("\x1B&C");
    case PrinterHousekeeping::EraseLogotypes:
        return QByteArrayLiteral("\x1B&L");
    case PrinterHousekeeping::SelfTestPage:
        return QByteArray("\x1BP\x00", 3);
    default:
        return QByteArray();
    }
}

} // namespace

PrinterHousekeeping::Action PrinterHousekeeping::ForKind(const QString& kind, int32_t family)
{
    if (kind == QLatin1String("Font"))
        return EraseFonts;
    if (kind == QLatin1String("Logotype"))
        return EraseLogotypes;
    if (kind == QLatin1String("Firmware") || kind == QLatin1String("SPI Firmware"))
        return family == kPvsFamily ? ConfigurationPage : SelfTestPage;
    return None;
}

void PrinterHousekeeping::Run(Action action, clsCommuncation& connection, XmlStatusReader& reader)
{
    switch (action) {
    case None:
        return;
    case EraseFonts:
    case EraseLogotypes: {
        const QByteArray bytes = CommandBytes(action);
        // A failed write leaves the cancel flag set, as a cancel does: the presenter will not spin.
        const bool written = connection.WriteDataByt(bytes, int32_t(bytes.size()), false, false) == 0;
        if (connection.CancelPrint() || !written) {
            connection.ResetCancelPrint();
            return;
        }
        platform::MsgBox(QStringLiteral("Please wait for the presenter to spin, then click OK."));
        return;
    }
    case ConfigurationPage:
        reader.objCommObject = &connection;
        reader.DoXMLConfigPage(false, false, false, QString(), QString(), 0);
        break;
    case SelfTestPage: {
        const QByteArray bytes = CommandBytes(action);
        [[maybe_unused]] const int32_t written = connection.WriteDataByt(bytes, int32_t(bytes.size()), false, false);
        break;
    }
    }
    connection.ResetCancelPrint();
}
