#include "printer/TagCommand.h"

#include "platform/CodePage1252.h"

namespace TagCommand {

namespace {

bool KeyIsHex(const QString& key)
{
    if (key.isEmpty())
        return false;
    for (QChar digit : key)
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(digit))
            return false;
    return true;
}

} // namespace

QString Refusal(const QString& key, const QString& data)
{
    if (!data.endsWith(QLatin1Char(';')))
        return kNeedsSemicolon;
    if (!KeyIsHex(key))
        return kKeyNotHex;
    return QString();
}

QByteArray Bytes(Kind kind, const QString& key, const QString& data)
{
    const QByteArray tag = platform::ToCp1252(data);
    QByteArray bytes = kind == Kind::Write ? QByteArray("\x1b&w") : QByteArray("\x1b&d");
    // An odd count of digits gives the first one a byte of its own, as script hex notation does.
    bytes += QByteArray::fromHex(key.toLatin1());
    bytes += '\0';
    if (kind == Kind::Write)
        bytes += 'R';
    return bytes + char(uint8_t(tag.size())) + tag;
}

QString ScriptText(Kind kind, const QString& key, const QString& data)
{
    QString tag;
    for (QChar character : data)
        tag += character == QLatin1Char('<')   ? QStringLiteral("<LT>")
               : character == QLatin1Char('>') ? QStringLiteral("<GT>")
                                               : QString(character);
    return (kind == Kind::Write ? QStringLiteral("<ESC>&w<SEQ ") : QStringLiteral("<ESC>&d<SEQ ")) + key +
           (kind == Kind::Write ? QStringLiteral("><0>R<") : QStringLiteral("><0><")) +
           QString::number(platform::ToCp1252(data).size()) + QStringLiteral(">") + tag;
}

} // namespace TagCommand
