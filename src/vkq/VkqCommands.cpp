#include "VkqCommands.h"

#include <QRegularExpression>

namespace VkqCommands {

namespace {
const QChar kQuote = QLatin1Char('"');
const QString kLineEnd = QStringLiteral("\r\n");

QString Quoted(const QString& text) { return kQuote + text + kQuote; }
} // namespace

QString DoCommand(const QString& name)
{
    return QStringLiteral("! U1 do ") + Quoted(name) + QLatin1Char(' ') + Quoted(QString()) + kLineEnd;
}

QString GetCommand(const QString& name)
{
    return QStringLiteral("! U1 getvar ") + Quoted(name) + QStringLiteral(" ") + kLineEnd;
}

QString SetCommand(const QString& name, const QString& value)
{
    return QStringLiteral("! U1 setvar ") + Quoted(name) + QLatin1Char(' ') + Quoted(value) + kLineEnd;
}

QString AllcvCommand() { return ListCommand(QStringLiteral("allcv")); }

QString ListCommand(const QString& name) { return QStringLiteral("! U1 getvar ") + Quoted(name) + kLineEnd; }

bool CanCarry(const QString& text)
{
    for (const QChar c : text)
        if (c == kQuote || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

bool IsValidReply(const QString& reply)
{
    return reply.size() >= 2 && reply.front() == kQuote && reply.back() == kQuote;
}

QString ReplyValue(const QString& reply) { return reply.mid(1, reply.size() - 2); }

bool IsCompleteList(const QByteArray& collected) { return collected.endsWith(QByteArrayLiteral("\r\n\"\"")); }

bool IsUnsupportedSection(const QByteArray& reply) { return reply == QByteArrayLiteral("\"?\""); }

bool IsValidVkqName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("[A-Za-z]+(\\.[A-Za-z0-9_]+)+"));
    const QRegularExpressionMatch first = pattern.match(name);
    return first.hasMatch() && first.capturedStart() == 0 && first.capturedLength() == name.size();
}

std::optional<QString> ScriptLine(int32_t kind, const QString& name, const QString& value)
{
    static const QString words[] = {QStringLiteral("setvar"), QStringLiteral("getvar"), QStringLiteral("do")};
    if (kind < InsertSet || kind > InsertDo)
        return std::nullopt;
    const QString bare = name.endsWith(QLatin1Char('.')) ? name.chopped(1) : name;
    const auto safe = [](const QString& text) { return CanCarry(text) && !text.contains(QLatin1Char('<')); };
    if (!safe(bare) || (kind == InsertSet && !safe(value)))
        return std::nullopt;
    QString line = QStringLiteral("! U1 ") + words[kind] + QLatin1Char(' ') + Quoted(bare);
    if (kind == InsertSet)
        line += QLatin1Char(' ') + Quoted(value);
    return line + QStringLiteral("<CR><LF>\n");
}

ButtonStates ForName(const QString& name)
{
    ButtonStates states;
    if (name.isEmpty())
        return states;
    states.get = true;
    states.insert = true;
    if (name.endsWith(QLatin1Char('.'))) {
        states.getCaption = QStringLiteral("Refresh VKQ Section");
        return states;
    }
    states.getCaption = QStringLiteral("Get Current VKQ");
    states.set = true;
    states.doCommand = true;
    states.insertSetAndDo = true;
    return states;
}

} // namespace VkqCommands
