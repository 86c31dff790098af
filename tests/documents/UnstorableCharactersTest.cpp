#include "documents/UnstorableCharacters.h"

#include "platform/CodePage1252.h"

#include <gtest/gtest.h>

namespace {

// The '?' a conversion to the code page puts in place of characters it lacks.
qsizetype QuestionMarksAdded(const QString& text) { return platform::ToCp1252(text).count('?') - text.count(u'?'); }

TEST(UnstorableCharactersTest, FindsWhatTheCodePageLacksCountsItAndPlacesTheFirst)
{
    // How many, and the first: its line, column and length.
    struct Found {
        int32_t count, line, column, length;
    };
    const struct {
        const char* name;
        QString text;
        Found found;
        QList<char32_t> named;
    } cases[] = {
        {"plain script text", QStringLiteral("<ESC>@Job 1?\r\n<FF>"), {0, 0, 0, 0}, {}},
        {"the code page's own letters and signs",
         QStringLiteral("\u00E9\u00FF\u20AC\u201A\u0192\u2026\u0160\u0152\u017D\u2018\u201D\u2122\u0178"),
         {0, 0, 0, 0},
         {}},
        {"the bytes the code page leaves undefined, read as their control characters",
         QStringLiteral("\u0081\u008D\u008F\u0090\u009D"),
         {0, 0, 0, 0},
         {}},
        {"controls 0x80 to 0x9F whose bytes the code page gives to other characters",
         QStringLiteral("ab\u0080c\u009F\u0080"),
         {3, 1, 3, 1},
         {0x80, 0x9F}},
        {"an emoji is one character, two UTF-16 units",
         QStringLiteral("<ESC>\r\nabcd\U0001F600"),
         {1, 2, 5, 2},
         {0x1F600}},
        {"emoji and CJK, each kind named once in the order they come",
         QStringLiteral("a\U0001F5A8\u4E2D\U0001F5A8\u4E2D\u6587"),
         {5, 1, 2, 2},
         {0x1F5A8, 0x4E2D, 0x6587}},
        {"half a surrogate pair alone",
         QStringLiteral("x\r\n\r\ny") + QChar(0xD83D) + QStringLiteral("z"),
         {1, 3, 2, 1},
         {0xD83D}},
        {"a line separator another program pasted", QStringLiteral("one\u2028two"), {1, 1, 4, 1}, {0x2028}},
        {"lines end at CR LF, LF or CR alone", QStringLiteral("a\r\nb\nc\rd\u4E2D"), {1, 4, 2, 1}, {0x4E2D}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UnstorableCharacters found = UnstorableCharacters::In(c.text);
        EXPECT_EQ(found.count, c.found.count);
        EXPECT_EQ(found.Any(), c.found.count > 0);
        EXPECT_EQ(found.named, c.named);
        EXPECT_FALSE(found.moreKinds);
        EXPECT_EQ(found.line, c.found.line);
        EXPECT_EQ(found.column, c.found.column);
        EXPECT_EQ(found.firstLength, c.found.length);
        // What a save writes in their place agrees: one '?' each.
        EXPECT_EQ(QuestionMarksAdded(c.text), c.found.count);
        if (c.found.count > 0) {
            const char32_t code = c.named.front();
            const QString first = QChar::requiresSurrogates(code) ? QString::fromUcs4(&code, 1) : QChar(char16_t(code));
            EXPECT_EQ(c.text.mid(found.firstOffset, found.firstLength), first);
        }
    }
}

TEST(UnstorableCharactersTest, TheDescriptionNamesEachKindOnceAndShowsInvisibleOnesByNumber)
{
    const QString kind = QStringLiteral("Quorvel Text File");
    EXPECT_EQ(UnstorableCharacters::In(QStringLiteral("ok\r\n  \U0001F600 \u2028 \U0001F600")).Description(kind),
              QStringLiteral("The script holds 3 characters that a Quorvel Text File cannot store: \"\U0001F600\" "
                             "(U+1F600), U+2028. The first is on line 2, column 3."));
    EXPECT_EQ(UnstorableCharacters::In(QStringLiteral("\u0080")).Description(kind),
              QStringLiteral("The script holds 1 character that a Quorvel Text File cannot store: U+0080. It is on "
                             "line 1, column 1."));

    QString many;
    for (char16_t c = 0x4E00; c < 0x4E00 + 12; ++c)
        many += QChar(c);
    const UnstorableCharacters found = UnstorableCharacters::In(many + many);
    EXPECT_EQ(found.count, 24);
    EXPECT_EQ(found.named.size(), UnstorableCharacters::kNamed);
    EXPECT_TRUE(found.moreKinds);
    EXPECT_TRUE(found.Description(kind).contains(QStringLiteral("\"\u4E07\" (U+4E07), others.")))
        << found.Description(kind).toStdString();
}

} // namespace
