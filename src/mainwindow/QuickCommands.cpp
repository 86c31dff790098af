#include "QuickCommands.h"

#include "core/GeneralUtilities.h"
#include "core/clsSettings.h"
#include "platform/CodePage1252.h"
#include "script/commands/clsFormatter.h"

namespace {
const QString kListXPath = QStringLiteral("/Quorvel/quickcommandlist");
} // namespace

QuickCommands::QuickCommands(clsSettings& settings) : m_settings(settings)
{
    m_settings.LoadMRU(kListXPath, m_commands);
    // A hand-edited file may hold more than the list ever keeps.
    m_commands = m_commands.mid(0, kMaxCommands);
}

void QuickCommands::Sent(const QString& command)
{
    if (command.isEmpty())
        return;
    m_commands = mdlGeneral::PromoteToFront(m_commands, command, kMaxCommands);
    bool created = false;
    m_settings.SaveMRU(kListXPath, QStringLiteral("quickcommandlist"), QStringLiteral("QuickCommand"), m_commands,
                       created);
}

QString QuickCommands::Converted(const QString& text, int32_t format)
{
    clsFormatter formatter;
    formatter.setConversionFormat(format);
    const QByteArray bytes = platform::ToCp1252(text);
    QByteArray converted;
    formatter.Format(bytes, converted, int32_t(bytes.size()));
    return platform::FromCp1252(converted);
}
