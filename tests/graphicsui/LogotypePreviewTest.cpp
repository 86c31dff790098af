// A logotype file seen as the preview shows and saves it.

#include "graphicsui/LogotypePreview.h"

#include "graphics/GraphicsEncoders.h"
#include "graphics/mdlConversion.h"

#include "support/CoreFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

namespace {

QByteArray Logotype(uint8_t x, uint8_t y, const QByteArray& name = QByteArray("Logo"))
{
    QByteArray data = QByteArray(1, 9) + char(x) + char(y) + name.leftJustified(13, '\0', true);
    for (int i = 0; i < x * y; ++i)
        data += char(0x81 + i);
    return data;
}

uint32_t Field(const QByteArray& file, qsizetype at) { return qFromLittleEndian<uint32_t>(file.constData() + at); }

class LogotypePreviewTest : public CoreFixture {
protected:
    QTemporaryDir folder;
};

TEST_F(LogotypePreviewTest, FactsAndBitmapLayout)
{
    struct Case {
        uint8_t x;
        uint8_t y;
        qsizetype rows;
        qsizetype fileSize;
        int32_t sizeInPrinter;
    };
    for (const Case& c : {Case{5, 10, 80, 142, 68}, Case{8, 3, 24, 86, 42}, Case{3, 3, 12, 74, 28}}) {
        SCOPED_TRACE(c.x);
        const QByteArray data = Logotype(c.x, c.y);
        const std::optional<LogotypePreview> preview = LogotypePreview::FromLogotype(data);
        ASSERT_TRUE(preview.has_value());
        EXPECT_EQ(preview->Name(), QStringLiteral("Logo"));
        EXPECT_EQ(preview->Position(), 9);
        EXPECT_EQ(preview->SizeInPrinter(), c.sizeInPrinter);
        EXPECT_EQ(preview->Picture(), data.mid(16));
        const QByteArray file = preview->BitmapFile();
        ASSERT_EQ(file.size(), c.fileSize);
        EXPECT_EQ(file.left(2), QByteArray("BM"));
        EXPECT_EQ(Field(file, 2), uint32_t(c.fileSize));
        EXPECT_EQ(Field(file, 10), 62u);
        EXPECT_EQ(Field(file, 18), uint32_t(8 * c.x));
        EXPECT_EQ(int32_t(Field(file, 22)), -int32_t(c.y));
        EXPECT_EQ(Field(file, 34), uint32_t(c.rows));
        EXPECT_EQ(Field(file, 54), 0x00FFFFFFu);
        EXPECT_EQ(Field(file, 58), 0u);
        // Every row starts on a word, its bytes unchanged, its padding white.
        const qsizetype stride = c.rows / c.y;
        for (int r = 0; r < c.y; ++r) {
            EXPECT_EQ(file.mid(62 + r * stride, c.x), data.mid(16 + r * c.x, c.x));
            EXPECT_EQ(file.mid(62 + r * stride + c.x, stride - c.x), QByteArray(stride - c.x, 0));
        }
    }
}

TEST_F(LogotypePreviewTest, CrcIsWrittenWithoutLeadingZerosAndShortDataShowsWhite)
{
    const QByteArray data = Logotype(4, 4).left(20);
    const std::optional<LogotypePreview> preview = LogotypePreview::FromLogotype(data);
    ASSERT_TRUE(preview.has_value());
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    EXPECT_EQ(preview->CRC32Text(), QString::number(crc, 16).toUpper());
    EXPECT_EQ(preview->Picture(), data.mid(16) + QByteArray(12, 0));

    EXPECT_FALSE(LogotypePreview::FromLogotype(QByteArray(15, 1)).has_value());
    EXPECT_FALSE(LogotypePreview::FromLogotype(Logotype(0, 4)).has_value());
    EXPECT_FALSE(LogotypePreview::FromLogotype(Logotype(4, 0)).has_value());
}

TEST_F(LogotypePreviewTest, LogotypeToBitmapAndBackIsLossless)
{
    for (const uint8_t x : {uint8_t(1), uint8_t(3), uint8_t(4), uint8_t(255)}) {
        SCOPED_TRACE(x);
        const QByteArray original = Logotype(x, 7, QByteArray("Thirteen char"));
        const std::optional<LogotypePreview> preview = LogotypePreview::FromLogotype(original);
        ASSERT_TRUE(preview.has_value());
        const QString path = folder.filePath(QStringLiteral("round.bmp"));
        files.Choose(path);
        SaveLogotypeBitmap(*preview);
        MonochromeBitmap bitmap;
        ASSERT_TRUE(mdlConversion::ExtractData(path, bitmap));
        QString name = QStringLiteral("Thirteen char");
        bool failed = true;
        EXPECT_EQ(mdlConversion::LogotypeConversion(bitmap, 9, name, failed), original);
        EXPECT_FALSE(failed);
    }
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(LogotypePreviewTest, CancellingTheSaveWritesNothing)
{
    const std::optional<LogotypePreview> preview = LogotypePreview::FromLogotype(Logotype(2, 2));
    ASSERT_TRUE(preview.has_value());
    SaveLogotypeBitmap(*preview);
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_EQ(files.asked[0].title, QStringLiteral("Create Bitmap File from Logotype"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

} // namespace
