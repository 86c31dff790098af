#include "mainwindow/PanelLog.h"

#include "platform/FilePaths.h"

#include <QFile>
#include <QFileInfo>

PanelLog::PanelLog(QString fileName, int64_t limit) : m_fileName(std::move(fileName)), m_limit(limit) {}

void PanelLog::Append(const QString& text, bool endLine) const
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (endLine)
        lines += QStringLiteral("\r\n");
    const QByteArray bytes = lines.toUtf8();
    if (bytes.isEmpty())
        return;
    // The log holds whatever printers answered: private even where it already existed.
    if (QFileInfo::exists(m_fileName) && QFileInfo(m_fileName).size() + bytes.size() > m_limit) {
        QFile::remove(PreviousFileName());
        QFile::rename(m_fileName, PreviousFileName());
    }
    (void)platform::AppendPrivately(m_fileName, bytes);
}
