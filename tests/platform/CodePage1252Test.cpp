#include "platform/CodePage1252.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage1252Test, EveryByteSurvivesTheRoundTrip)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int byte = 0; byte < 256; ++byte)
        all[byte] = static_cast<char>(byte);

    const QString text = platform::FromCp1252(all);

    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(platform::ToCp1252(text), all);
}

TEST(CodePage1252Test, BytesAndCharactersCorrespond)
{
    const struct {
        uchar byte;
        char16_t character;
    } cases[] = {
        {0x41, u'A'},      {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x8A, u'\u0160'},
        {0x8D, u'\u008D'}, {0x91, u'\u2018'}, {0x9D, u'\u009D'}, {0x9F, u'\u0178'},
        {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
    };
    for (const auto& c : cases) {
        const QByteArray byte(1, static_cast<char>(c.byte));
        const QString character(QChar(c.character));
        EXPECT_EQ(platform::FromCp1252(byte), character) << int(c.byte);
        EXPECT_EQ(platform::ToCp1252(character), byte) << int(c.byte);
    }
}

TEST(CodePage1252Test, CharactersOutsideThePageBecomeOneQuestionMarkEach)
{
    // U+0080 is a control character whose byte the page gives to the euro sign.
    EXPECT_EQ(platform::ToCp1252(QStringLiteral(u"a\u0080b\u0100c\u4E2Dd")), QByteArray("a?b?c?d"));
    EXPECT_EQ(platform::ToCp1252(QStringLiteral(u"\U0001F600")), QByteArray("?"));
}

// The page as published, kept apart from the code under test: the characters
// of bytes 0x80 to 0x9F, the five undefined ones as the controls of their number.
constexpr char16_t kPage80To9F[32] = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

char ReferenceByte(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return char(unit);
    for (int byte = 0; byte < 32; ++byte) {
        if (kPage80To9F[byte] == unit)
            return char(0x80 + byte);
    }
    return '?';
}

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

TEST(CodePage1252Test, EveryUnitConvertsAsThePageSays)
{
    QString text;
    QByteArray expected;
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        if (IsSurrogate(char16_t(unit)))
            continue;
        text.append(QChar(char16_t(unit)));
        expected.append(ReferenceByte(char16_t(unit)));
    }
    const QByteArray bytes = platform::ToCp1252(text);
    ASSERT_EQ(bytes.size(), expected.size());
    for (qsizetype at = 0; at < bytes.size(); ++at)
        ASSERT_EQ(bytes[at], expected[at]) << "unit " << std::hex << int(text.at(at).unicode());
}

TEST(CodePage1252Test, OneCharacterAnywhereInALongAsciiRunConverts)
{
    const QString ascii(100, QChar(u'a'));
    for (qsizetype at = 0; at < ascii.size(); ++at) {
        for (const char16_t unit : {u'\u20AC', u'\u00E9', u'\u4E2D'}) {
            QString text = ascii;
            text[at] = QChar(unit);
            QByteArray expected(ascii.size(), 'a');
            expected[at] = ReferenceByte(unit);
            ASSERT_EQ(platform::ToCp1252(text), expected) << "at " << at << " unit " << std::hex << int(unit);
        }
    }
}

TEST(CodePage1252Test, LoneSurrogatesBecomeQuestionMarks)
{
    for (char16_t unit = 0xD800; unit <= 0xDFFF; ++unit) {
        const QString text = QStringLiteral("a") + QChar(unit) + QStringLiteral("b");
        ASSERT_EQ(platform::ToCp1252(text), QByteArray("a?b")) << std::hex << int(unit);
        ASSERT_EQ(platform::ToCp1252(QString(QChar(unit))), QByteArray("?")) << std::hex << int(unit);
    }
    // Two high surrogates in a row are two faults; a pair after them is one character.
    EXPECT_EQ(platform::ToCp1252(QStringLiteral(u"\xD800\xD800\xD83D\xDE00x")), QByteArray("???x"));
}

} // namespace
