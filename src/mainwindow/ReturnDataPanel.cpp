#include "mainwindow/ReturnDataPanel.h"

#include "platform/CodePage1252.h"
#include "platform/DurableFile.h"
#include "script/commands/clsFormatter.h"

#include <algorithm>

ReturnDataPanel::Post ReturnDataPanel::PostDataByt(const QByteArray& data, int32_t length, const QString& caption,
                                                   const QString& commandText, int32_t format, int32_t panelFormat,
                                                   bool timestamp, const QDateTime& now)
{
    m_lastPosted = data.left(std::clamp<qsizetype>(length, 0, data.size()));
    m_lastCaption = caption.isEmpty() ? commandText : caption;
    if (format == PictureFormat)
        return {QString(), commandText};
    if (format == PlainTextFormat)
        return {QString(), platform::FromCp1252(m_lastPosted)};
    const int32_t conversion = format == PanelFormat ? panelFormat : format;
    m_formatter.setConversionFormat(conversion);
    QByteArray converted;
    m_formatter.Format(m_lastPosted, converted, int32_t(m_lastPosted.size()));
    QString text = platform::FromCp1252(converted);
    if (conversion == clsFormatter::FormatHexDump || conversion == clsFormatter::FormatUnchanged)
        text.prepend(QStringLiteral("\r\n"));
    QString title = QStringLiteral("%1 (%2 bytes)").arg(m_lastCaption).arg(m_lastPosted.size());
    if (timestamp)
        title += now.toString(QStringLiteral(" hh:mm:ss.zzz"));
    return {title, text};
}

bool ReturnDataPanel::SaveLastPosted(const QString& fileName, QString& error) const
{
    platform::DurableFile file(fileName);
    if (file.Replace(m_lastPosted))
        return true;
    error = file.Reason();
    return false;
}
