#include "accessory/PragmaLines.h"

#include "accessory/clsPragmaData.h"
#include "platform/CodePage1252.h"

#include <QRegularExpression>

#include <algorithm>

namespace PragmaLines {

namespace {

const QString kEnd = QStringLiteral("<ENDPRAGMA>");
const QString kIconTag = QStringLiteral("<PRAGMA ICON>");
const QString kResource = QStringLiteral("<RESOURCE \"");
// Private characters stand for the two escapes while the name is checked.
constexpr QChar kLessMark(0xE000);
constexpr QChar kGreaterMark(0xE001);

QString Escaped(const QString& text)
{
    QString out;
    for (const QChar c : text)
        out += c == QLatin1Char('<')   ? QStringLiteral("<LT>")
               : c == QLatin1Char('>') ? QStringLiteral("<GT>")
                                       : QString(c);
    return out;
}

QString Replaced(const QString& script, int32_t start, int32_t length, const QString& with)
{
    return QString(script).replace(start, length, with);
}

QString Line(const QString& keyWord, const QString& content)
{
    return QStringLiteral("<PRAGMA ") + keyWord + QLatin1Char('>') + content + kEnd;
}

} // namespace

PragmaTextLocation ReadTextLine(const QString& script, const QString& keyWord, const QString& defaultText)
{
    PragmaTextLocation at;
    const QString tag = QStringLiteral("<PRAGMA ") + keyWord + QLatin1Char('>');
    const qsizetype p = script.indexOf(tag, 0, Qt::CaseInsensitive);
    if (p < 0) {
        at.strText = defaultText;
        return at;
    }
    const qsizetype q = script.indexOf(kEnd, p, Qt::CaseInsensitive);
    if (q < 0) {
        at.bolNoEnd = true;
        return at;
    }
    at.bolFound = true;
    at.lngStart = int32_t(p);
    at.lngLength = int32_t(q - p + kEnd.size());
    QString text = script.mid(p + tag.size(), q - p - tag.size());
    text.replace(QStringLiteral("<LT>"), QString(kLessMark), Qt::CaseInsensitive);
    text.replace(QStringLiteral("<GT>"), QString(kGreaterMark), Qt::CaseInsensitive);
    at.bolTooComplex = text.contains(QLatin1Char('<'));
    text.replace(kLessMark, QLatin1Char('<'));
    text.replace(kGreaterMark, QLatin1Char('>'));
    at.strText = text;
    return at;
}

QString WriteTextLine(const QString& script, const PragmaTextLocation& at, const QString& text, const QString& keyWord)
{
    return Replaced(script, at.lngStart, at.lngLength, text.isEmpty() ? QString() : Line(keyWord, Escaped(text)));
}

PragmaIconLocation ReadIconLine(const QString& script)
{
    PragmaIconLocation at;
    const qsizetype p = script.indexOf(kIconTag, 0, Qt::CaseInsensitive);
    if (p < 0)
        return at;
    const qsizetype q = script.indexOf(kEnd, p, Qt::CaseInsensitive);
    if (q < 0) {
        at.bolInvalid = true;
        return at;
    }
    at.bolFound = true;
    at.lngStart = int32_t(p);
    at.lngLength = int32_t(q - p + kEnd.size());
    const qsizetype nameStart = p + kIconTag.size() + kResource.size();
    if (script.mid(p + kIconTag.size(), kResource.size()).compare(kResource, Qt::CaseInsensitive) != 0) {
        at.bolTooComplex = true;
        return at;
    }
    const qsizetype r = script.indexOf(QStringLiteral("\">") + kEnd, nameStart, Qt::CaseInsensitive);
    if (r < 0 || r > q) {
        at.bolTooComplex = true;
        return at;
    }
    at.strResourceName = script.mid(nameStart, r - nameStart);
    return at;
}

QString WriteIconLine(const QString& script, const PragmaIconLocation& at, const QString& resourceName)
{
    const QString line =
        resourceName.isEmpty() ? QString() : kIconTag + kResource + resourceName + QStringLiteral("\">") + kEnd;
    return Replaced(script, at.lngStart, at.lngLength, line);
}

bool RefersToResource(const QString& script, const QString& resourceName)
{
    return script.contains(kResource + resourceName + QLatin1Char('"'), Qt::CaseInsensitive);
}

int32_t RemoteUpdate(QString& script, int32_t key, uint32_t value)
{
    if (key != clsPragmaData::Order)
        return 3;
    const QString keyWord = QStringLiteral("ORDER");
    const PragmaTextLocation at = ReadTextLine(script, keyWord, QString());
    if (at.bolNoEnd)
        return 2;
    // A number command emits the value's big-endian bytes, which is how the
    // Order value is read; the number as text would read as its characters' codes.
    script = Replaced(script, at.lngStart, at.lngLength,
                      Line(keyWord, QLatin1Char('<') + QString::number(value) + QLatin1Char('>')));
    return 0;
}

std::optional<double> TextOrder(const QString& script)
{
    static const QRegularExpression decimal(QStringLiteral("^\\s*([0-9]+)\\s*$"));
    const PragmaTextLocation at = ReadTextLine(script, QStringLiteral("ORDER"), QString());
    const QRegularExpressionMatch match = decimal.match(at.strText);
    if (!at.bolFound || !match.hasMatch())
        return std::nullopt;
    return std::min(match.captured(1).toDouble(), 2147483647.0);
}

bool IsValidFileName(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QByteArray bytes = platform::ToCp1252(name);
    for (const char c : bytes)
        if (QByteArrayView("\r\n\t\"\\/:*?<>|@").contains(c))
            return false;
    return platform::FromCp1252(bytes) == name;
}

} // namespace PragmaLines
