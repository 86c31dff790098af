#include "documents/UnstorableCharacters.h"

#include "platform/CodePage1252.h"

#include <QStringList>

#include <bitset>

namespace {

// The characters the code page has a byte for: those its 256 bytes read as.
const std::bitset<0x10000>& Storable()
{
    static const std::bitset<0x10000> storable = [] {
        QByteArray bytes(256, Qt::Uninitialized);
        for (int byte = 0; byte < 256; ++byte)
            bytes[byte] = char(byte);
        std::bitset<0x10000> set;
        for (const QChar c : platform::FromCp1252(bytes))
            set.set(c.unicode());
        return set;
    }();
    return storable;
}

// A character as the user can find it: itself where it shows, and its code.
QString Named(char32_t code)
{
    const QString number = QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    if (!QChar::isPrint(code) || QChar::isSpace(code))
        return number;
    return QStringLiteral("\"%1\" (%2)").arg(QString::fromUcs4(&code, 1), number);
}

} // namespace

UnstorableCharacters UnstorableCharacters::In(QStringView text)
{
    const std::bitset<0x10000>& storable = Storable();
    UnstorableCharacters found;
    int32_t line = 1;
    qsizetype lineStart = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at].unicode();
        if (storable.test(unit)) {
            // Lines are counted up to the first character only.
            const bool lineEnds = unit == u'\n' || (unit == u'\r' && (at + 1 == text.size() || text[at + 1] != u'\n'));
            if (found.count == 0 && lineEnds) {
                ++line;
                lineStart = at + 1;
            }
            continue;
        }
        const bool pair = QChar::isHighSurrogate(unit) && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(unit, text[at + 1].unicode()) : char32_t(unit);
        if (found.count++ == 0) {
            found.firstOffset = int32_t(at);
            found.firstLength = pair ? 2 : 1;
            found.line = line;
            found.column = int32_t(at - lineStart + 1);
        }
        if (!found.named.contains(code)) {
            if (found.named.size() < kNamed)
                found.named.append(code);
            else
                found.moreKinds = true;
        }
        at += pair ? 1 : 0;
    }
    return found;
}

QString UnstorableCharacters::Description(const QString& fileKind) const
{
    QStringList names;
    for (const char32_t code : named)
        names.append(Named(code));
    if (moreKinds)
        names.append(QStringLiteral("others"));
    return (count == 1 ? QStringLiteral("The script holds %1 character that a %2 cannot store: %3. It is on line %4, "
                                        "column %5.")
                       : QStringLiteral("The script holds %1 characters that a %2 cannot store: %3. The first is on "
                                        "line %4, column %5."))
        .arg(QString::number(count), fileKind, names.join(QStringLiteral(", ")), QString::number(line),
             QString::number(column));
}
