#include "mainwindow/HelpTopics.h"

#include "platform/Help.h"
#include "printer/clsCommand.h"
#include "script/CommandTable.h"

#include <algorithm>

namespace HelpTopics {
namespace {
const QString kPages = QStringLiteral("qrc:/help/");

bool IsErrorCode(int32_t context)
{
    return (context > 0x1000 && context < 0x2000) || (context >= 8192 && context <= 8194);
}
} // namespace

QString TopicUrl(int32_t context)
{
    if (context == platform::kHelpCommandList)
        return kPages + QStringLiteral("commands.html");
    if (context == kHelpEmulator)
        return kPages + QStringLiteral("emulator.html");
    if (context >= script::FirstCommandId && context <= script::LastCommandId)
        return kPages + QStringLiteral("commands.html#c%1").arg(context);
    if (IsErrorCode(context))
        return kPages + QStringLiteral("errors.html#e%1").arg(context);
    return kPages + QStringLiteral("index.html");
}

int32_t ContextAtCaret(const QString& text, int32_t caret, const std::function<int32_t(const QString&)>& commandId)
{
    if (text.size() < 2)
        return platform::kHelpContents;
    caret = std::clamp<int32_t>(caret, 0, int32_t(text.size()));
    qsizetype start = caret == 0 ? 0 : -1;
    for (qsizetype at = caret - 1; at >= 0 && start < 0; --at)
        if (text[at] == u'(' || text[at] == u'<')
            start = at + 1;
    // Without an opening bracket before the caret the word is empty.
    QString word;
    if (start >= 0) {
        qsizetype end = start;
        while (end < text.size() && text[end].unicode() >= 31 && text[end] != u'>' && text[end] != u' ')
            ++end;
        if (end == 0)
            return platform::kHelpContents;
        word = text.mid(start, end - start);
    }
    const int32_t id = commandId(word);
    return id == 0 ? platform::kHelpCommandList : id;
}

QString PanelCommandPage(const clsCommand& command, int32_t notationContext)
{
    QString page = QStringLiteral("<html><head><title>%1</title></head><body><h1>%1</h1>")
                       .arg(command.DisplayName.toHtmlEscaped());
    if (!command.Category.isEmpty())
        page += QStringLiteral("<p><i>%1</i></p>").arg(command.Category.toHtmlEscaped());
    if (!command.Description.isEmpty())
        page += QStringLiteral("<p>%1</p>").arg(command.Description.toHtmlEscaped());
    page += QStringLiteral("<p>A command of the current printer profile. Double-click it in the command panel to "
                           "insert this text at the caret:</p><pre>%1</pre>")
                .arg(command.Command.toHtmlEscaped());
    page += QStringLiteral("<p><a href=\"%1\">How this notation is written</a> &middot; <a href=\"%2\">Script "
                           "commands</a></p></body></html>")
                .arg(TopicUrl(notationContext), TopicUrl(platform::kHelpCommandList));
    return page;
}

} // namespace HelpTopics
