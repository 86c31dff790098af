#include "mainwindow/ReturnDataPanel.h"

#include "script/commands/clsFormatter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ReturnDataTest, PostsTakeTheirFormatAndTitle)
{
    clsFormatter formatter;
    ReturnDataPanel panel(formatter);
    const QDateTime now(QDate(2026, 12, 13), QTime(21, 5, 7, 42));
    const struct {
        int32_t format;
        int32_t panelFormat;
        bool timestamp;
        const char* caption;
        const char* title;
        const char* text;
    } cases[] = {
        {ReturnDataPanel::PanelFormat, clsFormatter::FormatHexadecimal, false, "Received", "Received (3 bytes)",
         "41 42 0D "},
        {clsFormatter::FormatDecimal, clsFormatter::FormatHexadecimal, true, "Received",
         "Received (3 bytes) 21:05:07.042", "065 066 013 "},
        {ReturnDataPanel::PanelFormat, clsFormatter::FormatUnchanged, false, "", "ENQ 1 (3 bytes)", "\r\nAB\r"},
        {ReturnDataPanel::PlainTextFormat, 0, true, "Received", "", "AB\r"},
        {ReturnDataPanel::PictureFormat, 0, false, "Received", "", "ENQ 1"},
    };
    for (const auto& c : cases) {
        const ReturnDataPanel::Post post =
            panel.PostDataByt(QByteArray("AB\rzz"), 3, QString::fromLatin1(c.caption), QStringLiteral("ENQ 1"),
                              c.format, c.panelFormat, c.timestamp, now);
        EXPECT_EQ(post.title, QString::fromLatin1(c.title)) << c.format;
        EXPECT_EQ(post.text, QString::fromLatin1(c.text)) << c.format;
        EXPECT_EQ(panel.LastPosted(), "AB\r") << "only the given length is kept";
    }
    panel.PostDataByt(QByteArray("AB"), 99, QString(), QString(), 7, 7, false, now);
    EXPECT_EQ(panel.LastPosted(), "AB");
}

// A save that cannot be finished says why and leaves the old file whole.
TEST(ReturnDataTest, AFailedSaveKeepsTheOldFile)
{
    clsFormatter formatter;
    ReturnDataPanel panel(formatter);
    (void)panel.PostDataByt(QByteArray("new bytes"), 9, QString(), QString(), ReturnDataPanel::PlainTextFormat, 0,
                            false, QDateTime());
    QTemporaryDir folder;
    const QString kept = folder.filePath(QStringLiteral("kept.bin"));
    QFile old(kept);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    QString error;
    EXPECT_FALSE(panel.SaveLastPosted(kept + QStringLiteral("/inside.bin"), error)) << "a file is no folder";
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    old.close();

    EXPECT_TRUE(panel.SaveLastPosted(kept, error));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("new bytes"));
}
