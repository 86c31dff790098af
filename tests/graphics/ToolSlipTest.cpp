// The slip renderer: slips rendered by the private emulated printer come out
// as raster commands that print the committed golden slip, kept for the caller
// or written to the connection page by page.

#include "graphics/clsToolSlip.h"

#include "GoldenImage.h"
#include "RasterDecoder.h"
#include "core/RaisedError.h"
#include "support/ConnectionFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

using namespace graphicstest;

namespace {

constexpr int32_t kWidth = 54;
const QByteArray kCut("\x1E", 1);
// Parameters 37, 38 (fixed page length) and 49 (advance before cut) set to 0.
const QByteArray kNoFixedLength("\x1B&P\x25\x00\x1B&P\x26\x00\x1B&P\x31\x00", 15);
// ESC, a letter and a value.
QByteArray Esc(char letter, char value) { return QByteArray("\x1B", 1) + letter + value; }

// Title, bold and plain lines, as the configuration page writes them.
const QByteArray kSlip = Esc('N', 1) + "Quorvel slip\r\n" + Esc('N', 0) + Esc('B', 1) + "Bold: 0123456789" +
                         Esc('B', 0) + "\r\nPlain: ABCDEFGHIJKLM\r\n";

class ToolSlipTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        UsePort(clsCommuncation::kEmulationMode, true);
        ASSERT_TRUE(slip.Startup());
        slip.SetBufferWidth(kWidth);
        slip.SetHeadToCutter(0);
        slip.SetCutterToPresenter(0);
        slip.AbortCurrentPage();
        // No fixed page length and no advance before the cut: the page is as long as its print.
        slip.PrintBytes(kNoFixedLength, kNoFixedLength.size());
    }
    QByteArray Written() const { return emulatorBlocks.join(); }

    clsToolSlip slip;
};

} // namespace

TEST_F(ToolSlipTest, ARenderedSlipPrintsTheGoldenImage)
{
    for (const int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        slip.SetCompressionMode(mode);
        const QByteArray page = slip.PrintBytesAndReturnResult(kSlip + kCut, kSlip.size() + 1);
        ASSERT_TRUE(page.endsWith(QByteArray("\x1E\x00", 2)));
        const std::optional<QList<QByteArray>> rows = RasterDecoder::Decode(page.chopped(2), kWidth);
        ASSERT_TRUE(rows.has_value());
        ExpectGoldenImage("slip.pbm", *rows, kWidth);
    }
    EXPECT_TRUE(Written().isEmpty());
}

TEST_F(ToolSlipTest, PagesAreKeptForTheCallerOrWritten)
{
    const auto printedRows = [](const QByteArray& commands) {
        return RasterDecoder::Decode(commands, kWidth).value_or(QList<QByteArray>()).size();
    };
    slip.CommunicationsObject = connection.get();
    slip.AutoCut = false;
    const QByteArray one = slip.PrintBytesAndReturnResult(kSlip + kCut, kSlip.size() + 1);
    EXPECT_GT(printedRows(one), 40);
    // Every page a call finishes comes back, none is lost or written.
    const QByteArray two = slip.PrintBytesAndReturnResult(kSlip + kCut + "second\r\n" + kCut, kSlip.size() + 10);
    EXPECT_GT(printedRows(two), printedRows(one) + 10);
    EXPECT_TRUE(Written().isEmpty());

    // A call that finishes no page hands back nothing, and keeps no later page.
    EXPECT_TRUE(slip.PrintBytesAndReturnResult("unfinished\r\n", 12).isEmpty());
    slip.AutoCut = true;
    slip.PrintBytes(kCut, 1);
    EXPECT_TRUE(Written().endsWith(QByteArray("\x1E\x00", 2)));
    EXPECT_GT(printedRows(Written().chopped(2)), 10);
}

TEST_F(ToolSlipTest, ANewWidthDropsThePageBegun)
{
    slip.PrintBytes("dropped", 7);
    slip.SetBufferWidth(kWidth);
    const std::optional<QList<QByteArray>> rows =
        RasterDecoder::Decode(slip.PrintBytesAndReturnResult(kCut, 1).chopped(2), kWidth);
    ASSERT_TRUE(rows.has_value());
    for (const QByteArray& row : *rows)
        EXPECT_EQ(row.count('\0'), kWidth);
}

TEST_F(ToolSlipTest, TheSelfTestPageGoesOutWithACut)
{
    slip.CommunicationsObject = connection.get();
    slip.ST();
    EXPECT_GT(Written().size(), 100);
    EXPECT_TRUE(Written().endsWith(QByteArray("\x1E\x00", 2)));
}

TEST_F(ToolSlipTest, APageWithNowhereToGoIsAnError)
{
    EXPECT_THROW(slip.PrintBytes(kSlip + kCut, kSlip.size() + 1), RaisedError);
}

TEST_F(ToolSlipTest, CompressionModeReadsBackAndIgnoresUnknownValues)
{
    for (const int32_t mode : {1, 2, 0}) {
        slip.SetCompressionMode(mode);
        EXPECT_EQ(slip.CompressionMode(), mode);
        slip.SetCompressionMode(5);
        EXPECT_EQ(slip.CompressionMode(), mode);
    }
}

TEST_F(ToolSlipTest, SlipsNeverReadOrWriteTheUsersPrinterState)
{
    // A damaged state file: reading it at all would raise a box.
    const QByteArray userState("not a printer state, but the user's own bytes");
    QSaveFile file(clsEmulator::StateFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(userState) == userState.size() && file.commit());

    clsToolSlip renderer;
    ASSERT_TRUE(renderer.Startup());
    // Store parameters, erase fonts 4-7, all fonts and the logotypes, then a full reset.
    const QByteArray storing("\x1B&\x04\x1B&D\x1B&C\x1B&L\x1B?", 14);
    const QByteArray slipData = storing + "after reset\r\n" + kCut;
    (void)renderer.PrintBytesAndReturnResult(slipData, slipData.size());

    QFile after(clsEmulator::StateFilePath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(QCryptographicHash::hash(after.readAll(), QCryptographicHash::Sha256),
              QCryptographicHash::hash(userState, QCryptographicHash::Sha256));
    EXPECT_TRUE(asked.isEmpty()) << asked.first().text.toStdString();

    // Without a state file, storing inside a slip creates none.
    ASSERT_TRUE(QFile::remove(clsEmulator::StateFilePath()));
    renderer.PrintBytes(storing, storing.size());
    EXPECT_FALSE(QFile::exists(clsEmulator::StateFilePath()));
}
