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
        {0x41, u'A'},     {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x8A, u'\u0160'}, {0x8D, u'\u008D'},
        {0x91, u'\u2018'}, {0x9D, u'\u009D'}, {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'},
        {0xFF, u'\u00FF'},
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

} // namespace
