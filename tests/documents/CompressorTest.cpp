#include "documents/clsBytCompressor.h"

#include "Expected.h"
#include "core/RaisedError.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "platform/CodePage1252.h"
#include "support/CoreFixture.h"
#include "support/Raises.h"

#include <zlib.h>

namespace {

class CompressorTest : public CoreFixture {
protected:
    clsBytCompressor compressor;
    int32_t code = 99;
};

TEST_F(CompressorTest, FormIsTheLengthInDigitsANulAndZlibsStream)
{
    for (const QByteArray& plain :
         {QByteArray("abc"), QByteArray(), QByteArray(100000, 'x'), QByteArray::fromHex("00ff00ff10")}) {
        const QByteArray form = compressor.bytEasyCompress(plain, code);
        EXPECT_EQ(code, Z_OK);
        EXPECT_EQ(form, expected::CompressedForm(plain));
        EXPECT_EQ(compressor.UncompressedSize(form), plain.size());
        code = 99;
        EXPECT_EQ(compressor.bytEasyDecompress(form, code), plain);
    }
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(CompressorTest, DeclaredLengthZeroGivesNothingWithoutCallingZlib)
{
    EXPECT_TRUE(compressor.bytEasyDecompress(expected::CompressedForm({}), code).isEmpty());
    EXPECT_EQ(code, 99);
    EXPECT_TRUE(compressor.bytEasyDecompress({}, code).isEmpty());
    EXPECT_EQ(code, 99);
}

TEST_F(CompressorTest, UncompressedSizeReadsTheDigitsOnly)
{
    const struct {
        QByteArray form;
        int32_t size;
    } cases[] = {
        {QByteArray(), 0},
        {QByteArray("\0"
                    "12",
                    3),
         0},
        {QByteArray("7x"), 7},
        {QByteArray("1234\0zz", 7), 1234},
        {QByteArray("2147483647\0", 11), 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compressor.UncompressedSize(c.form), c.size) << c.form.toHex().constData();
    EXPECT_TRUE(qvtest::Raises([&] { compressor.UncompressedSize(QByteArray("99999999999\0", 12)); },
                               RuntimeError::Overflow, "clsBytCompressor", "Overflow"));
}

TEST_F(CompressorTest, ShortStreamIsPaddedToTheDeclaredLength)
{
    const QByteArray form = "6" + expected::CompressedForm("abc").mid(1);
    EXPECT_EQ(compressor.bytEasyDecompress(form, code), QByteArray("abc\0\0\0", 6));
    EXPECT_EQ(code, Z_OK);
    const QString text = compressor.strEasyDecompress(platform::FromCp1252(form), code);
    EXPECT_EQ(text, QStringLiteral("abc   "));
}

TEST_F(CompressorTest, DamagedFormsFailWithTheirMessageAndAllocateNothingLarge)
{
    const QByteArray stream = expected::ZlibStream("abc");
    const QByteArray damaged[] = {
        "3" + QByteArray(1, '\0') + QByteArray("garbage"),
        "2" + QByteArray(1, '\0') + stream,           // stream longer than declared
        "2000000000" + QByteArray(1, '\0') + stream,  // more than the stream can hold
        "99999999999" + QByteArray(1, '\0') + stream, // does not fit 32 bits
        QByteArray("no separator"),
    };
    for (const QByteArray& form : damaged) {
        code = 0;
        asked.clear();
        compressor.bytEasyDecompress(form, code);
        EXPECT_NE(code, Z_OK) << form.toHex().constData();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].text,
                  QStringLiteral("Byte decompression call failed, reason code %1. Please contact Norvale.").arg(code));
        EXPECT_EQ(asked[0].icon, platform::MsgIcon::Critical);
    }
}

TEST_F(CompressorTest, TextFormsKeepOneCharacterPerByte)
{
    const QString script = QStringLiteral("<ESC>@ Grüße \u20AC") + QString(3000, QLatin1Char('z'));
    const QString form = compressor.strEasyCompress(script, code);
    EXPECT_EQ(code, Z_OK);
    EXPECT_EQ(platform::ToCp1252(form), expected::CompressedForm(platform::ToCp1252(script)));
    EXPECT_EQ(compressor.strEasyDecompress(form, code), script);
}

TEST_F(CompressorTest, TextWithoutSeparatorFailsWithItsMessage)
{
    EXPECT_TRUE(compressor.strEasyDecompress(QStringLiteral("not compressed"), code).isEmpty());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text,
              QStringLiteral("Decompression call failed, reason code %1. Please contact Norvale.").arg(code));
}

TEST_F(CompressorTest, TextOperationsShowTheirProgressInTheStatusBar)
{
    struct StatusBar : clsMainWindowServices {
        void AddText(const QString&, const QString&, int16_t, bool, bool, bool, int32_t, int16_t, bool) override {}
        void RefreshComStatus() override {}
        bool QueryUnload() override { return true; }
        void EmergencyExit() override {}
        QString StatusText() const override { return text; }
        void SetStatusText(const QString& value) override
        {
            text = value;
            shown.append(value);
        }
        QString text = QStringLiteral("Ready");
        QStringList shown;
    } bar;
    Globals()->objMainWindow = &bar;
    compressor.strEasyDecompress(compressor.strEasyCompress(QStringLiteral("abc"), code), code);
    Globals()->objMainWindow = nullptr;
    EXPECT_EQ(bar.shown, QStringList({"Compressing...", "Ready", "Decompressing...", "Ready"}));
}

TEST_F(CompressorTest, LibraryAnswersReady)
{
    EXPECT_TRUE(compressor.bolCompressionReady(code));
    EXPECT_EQ(code, Z_OK);
}

} // namespace
