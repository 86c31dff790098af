#include "SimpleRun.h"

#include "graphics/clsConvertGraphics.h"

#include <gtest/gtest.h>

#include <memory>

using namespace script;

namespace {

// Records what the command asks of the converter and answers with a marker.
class FakeConvertGraphics final : public clsConvertGraphics {
public:
    struct Call {
        bool advancedDirect = false;
        QByteArray raster;
        int32_t width = 0;
        int32_t height = 0;
        bool compressed = false;
        bool advanced = false;
        int32_t headWidth = 0;
    };
    QList<Call> calls;

    QByteArray GraphicsConversion(const QByteArray& Raster, int32_t Width, int32_t Height, uint8_t LeftOffset,
                                  bool TopDown, bool Compressed, bool YieldToEvents, bool Advanced) override
    {
        EXPECT_EQ(LeftOffset, 0);
        EXPECT_TRUE(TopDown);
        EXPECT_FALSE(YieldToEvents);
        calls.append({false, Raster, Width, Height, Compressed, Advanced, 0});
        return "G";
    }
    QByteArray UlvardAdvancedGraphicsConversion(const QByteArray& Raster, int32_t Width, int32_t Height,
                                                uint8_t LeftOffset, bool TopDown, int16_t Option, int32_t HeadWidth,
                                                uint8_t Option2) override
    {
        EXPECT_EQ(LeftOffset, 0);
        EXPECT_TRUE(TopDown);
        EXPECT_EQ(Option, 0);
        EXPECT_EQ(Option2, 0);
        calls.append({true, Raster, Width, Height, false, false, HeadWidth});
        return "U";
    }
};

class ScriptRqlCompressTest : public ::testing::Test {
protected:
    ScriptRqlCompressTest()
    {
        auto converter = std::make_unique<FakeConvertGraphics>();
        fake = converter.get();
        processor.setGraphicsConverter(std::move(converter));
    }
    clsScriptProcessor processor;
    FakeConvertGraphics* fake = nullptr;
};

// 26 bytes: two whole rows of 13 bytes at a width of 100 dots (104 rounded).
constexpr auto kTwoRows = "<DECLARE @r><LOOP 26><APPEND @r 0xAA><ENDLOOP>";

} // namespace

TEST_F(ScriptRqlCompressTest, RowsReachTheConverterWithOneBlankRowBehind)
{
    const ScriptRun run = RunSimple(processor, QString::fromLatin1(kTwoRows) + QStringLiteral("<RQLCOMPRESS @r 100>"));
    ASSERT_EQ(run.status, 0) << ErrorString(run.status).toStdString();
    EXPECT_EQ(run.bytes, "G");
    ASSERT_EQ(fake->calls.size(), 1);
    const auto& call = fake->calls[0];
    EXPECT_FALSE(call.advancedDirect);
    EXPECT_EQ(call.raster, QByteArray(26, '\xAA') + QByteArray(13, '\0'));
    EXPECT_EQ(call.width, 104);
    EXPECT_EQ(call.height, 2);
    EXPECT_FALSE(call.compressed);
    EXPECT_FALSE(call.advanced);
}

TEST_F(ScriptRqlCompressTest, FlagsChooseTheConversion)
{
    const struct {
        int flags;
        bool direct, compressed, advanced;
    } cases[] = {
        {1, false, true, false}, {2, false, false, true}, {3, false, true, true},
        {4, true, false, false}, {7, true, false, false},
    };
    for (const auto& c : cases) {
        fake->calls.clear();
        const ScriptRun run = RunSimple(processor, QString::fromLatin1(kTwoRows) +
                                                       QStringLiteral("<RQLCOMPRESS @r 100 %1>").arg(c.flags));
        ASSERT_EQ(run.status, 0) << c.flags;
        ASSERT_EQ(fake->calls.size(), 1) << c.flags;
        const auto& call = fake->calls[0];
        EXPECT_EQ(call.advancedDirect, c.direct) << c.flags;
        EXPECT_EQ(call.compressed, c.compressed) << c.flags;
        EXPECT_EQ(call.advanced, c.advanced) << c.flags;
        EXPECT_EQ(call.headWidth, c.direct ? 54 : 0) << c.flags;
        EXPECT_EQ(run.bytes, c.direct ? "U" : "G") << c.flags;
    }
}

TEST_F(ScriptRqlCompressTest, NothingToConvertAndFaults)
{
    const OutputCase quiet[] = {
        {"<RQLCOMPRESS 0x0102 0>", ""},
        {"<RQLCOMPRESS \"12345678\" 100>", ""},
        {"<LEN (RQLCOMPRESS 0xFF 8)>", "\x01"},
    };
    for (const auto& c : quiet)
        ExpectOutput(processor, c);
    EXPECT_EQ(fake->calls.size(), 1);
    const FaultCase faults[] = {
        {"<RQLCOMPRESS 1 5121>", ErrAboveMaximum, 15, 4},
        {"<RQLCOMPRESS 1 8 8>", ErrAboveMaximum, 17, 1},
        {"<RQLCOMPRESS 1>", ErrNotEnoughParameters, 1, 11},
        {"<RQLCOMPRESS 1 8 0 0>", ErrTooManyParameters, 19, 1},
    };
    for (const auto& c : faults)
        ExpectFault(processor, c);
}

TEST(ScriptRqlCompressWithoutConverterTest, IsNotAvailable)
{
    clsScriptProcessor processor;
    ExpectFault(processor, {"<RQLCOMPRESS 0xFF 8>", ErrCommandNotAvailable, 1, 18});
}
