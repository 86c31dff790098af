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

QStringList MatchingGuids(const QList<DetectableDescription>& descriptions, const QByteArray& answer)
{
    QStringList guids;
    for (const DetectableDescription& description : descriptions)
        if (AnswerMatches(description, answer))
            guids.append(description.PrinterGUID);
    return guids;
}

QByteArray DeviceIdAnswer(const QString& deviceId)
{
    // The length bytes cannot count an ID of 64 KiB or more: such an ID keeps its own text only.
    const QByteArray id = deviceId.toLatin1();
    const qsizetype length = id.size() + 2;
    if (length > 0xffff)
        return id;
    QByteArray answer(2, '\0');
    answer[0] = char(length >> 8);
    answer[1] = char(length & 0xff);
    return answer + id;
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
