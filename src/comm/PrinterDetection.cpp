#include "comm/PrinterDetection.h"

namespace detection {

bool AnswerMatches(const DetectableDescription& description, const QByteArray& answer)
{
    const QString text = QString::fromLatin1(answer);
    switch (description.DetectMode) {
    case 0:
        return text == description.DetectReply;
    case 1:
        return !description.DetectReply.isEmpty() && text.contains(description.DetectReply);
    default:
        return false;
    }
}

bool FilterPasses(const QString& filter, const QString& guid)
{
    return filter == QLatin1String("*") || guid.contains(filter);
}

QString ChoiceText(const QString& profileName, const clsDetectedPrinter& printer)
{
    QString text = profileName + QStringLiteral(" on ") + printer.strPrinterName;
    if (!printer.strBaud.isEmpty()) {
        const QString parity =
            printer.strParity == QLatin1String("None") ? QStringLiteral("No Parity") : printer.strParity;
        text += QStringLiteral(" (%1, %2, %3)").arg(printer.strBaud, printer.strDataBits, parity);
    }
    return text;
}

} // namespace detection
