#include "core/TextExcerpt.h"

#include <QList>

#include <gtest/gtest.h>

using mdlGeneral::TextExcerpt;

TEST(TextExcerptTest, TheFaultsLineIsQuotedShortAndPrintable)
{
    const QByteArray longLine = QByteArray(100, 'a') + "<FAULT>" + QByteArray(100, 'b');
    const struct {
        const char* name;
        QByteArray bytes;
        qsizetype offset;
        QString excerpt;
    } cases[] = {
        {"the line of the offset, without its blanks", "<a>\n  <b>x</c>\r\n<d/>", 9, QStringLiteral("<b>x</c>")},
        {"the first line", "<a>\n<b/>", 0, QStringLiteral("<a>")},
        {"an offset past the end", "<a>\n<b", 99, QStringLiteral("<b")},
        {"a long line, the fault near its start", longLine, 10, QString(80, u'a') + "..."},
        {"a long line cut at both ends", longLine, 100,
         "..." + QString(40, u'a') + "<FAULT>" + QString(33, u'b') + "..."},
        {"a long line, the fault near its end", longLine, 200, "..." + QString(80, u'b')},
        {"control bytes and a backslash", QByteArray("a\x01\x7F\\b\tc", 7), 0,
         QStringLiteral("a\\x01\\x7F\\\\b\\x09c")},
        {"UTF-8 stays, a broken sequence is escaped", "\xC3\xA9t\xC3\xA9 \xC3(", 0,
         QStringLiteral("\u00E9t\u00E9 \\xC3(")},
        {"a zero byte", QByteArray("x\0y", 3), 1, QStringLiteral("x\\x00y")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextExcerpt(c.bytes, c.offset), c.excerpt) << c.name;
}

TEST(TextExcerptTest, BinaryBytesGiveAShortExcerptWhateverTheirSize)
{
    QByteArray binary(8 << 20, '\0');
    for (qsizetype i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) % 251 + 1);
    binary.replace('\n', '\x02');
    const QString excerpt = TextExcerpt(binary, 4 << 20);
    EXPECT_LE(excerpt.size(), 4 * mdlGeneral::kExcerptBytes + 6);
    for (const char32_t character : excerpt.toUcs4())
        EXPECT_TRUE(QChar::isPrint(character)) << uint32_t(character);
}
