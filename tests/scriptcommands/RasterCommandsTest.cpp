// RQLCOMPRESS and RENDERTEXT in a running script: their raster commands reach
// a network printer on loopback and print the script's rows or its text.

#include "graphics/RasterGraphicsConverter.h"
#include "script/clsScriptProcessor.h"

#include "graphics/GoldenImage.h"
#include "graphics/RasterDecoder.h"
#include "printer/clsPrinter.h"
#include "script/ScriptErrors.h"
#include "support/ConnectionFixture.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

constexpr int kRowBytes = 8;

// Repeated rows, runs, literals, white runs shorter and longer than the
// wide-head stream keeps, and a white last row.
QList<QByteArray> SourceRows()
{
    const QByteArray white(kRowBytes, '\0');
    const QByteArray literal = QByteArray::fromHex("1234567890ABCDEF");
    QList<QByteArray> rows(3, QByteArray::fromHex("00FFFFFFFFFF0000"));
    rows << literal << white << white << white << QByteArray::fromHex("0000000000000081");
    rows << QList<QByteArray>(25, white) << QByteArray::fromHex("8100000000000000") << literal << white;
    return rows;
}

class RasterCommandsTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
        UsePort(QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.serverPort()), true);
        processor.setCommuncationsObject(connection.get());
        processor.setGraphicsConverter(std::make_unique<RasterGraphicsConverter>());
    }

    // What the printer has received since it was last asked.
    QByteArray Received()
    {
        // The run pumps events, so the connection and its bytes may be in already.
        if (socket == nullptr && (printer.hasPendingConnections() || printer.waitForNewConnection(5000)))
            socket = printer.nextPendingConnection();
        if (socket == nullptr)
            return QByteArray();
        QByteArray bytes = socket->readAll();
        while (socket->waitForReadyRead(300))
            bytes += socket->readAll();
        return bytes;
    }

    int32_t Run(const QString& script, clsPrinter* profile = nullptr)
    {
        return processor.ElementsIn(script, profile, clsScriptProcessor::RunOrdinary, 1, 1024);
    }

    QTcpServer printer;
    QTcpSocket* socket = nullptr;
    clsScriptProcessor processor;
};

} // namespace

TEST_F(RasterCommandsTest, EveryFormOfTheCommandPrintsTheScriptsRows)
{
    const QList<QByteArray> rows = SourceRows();
    QString script = QStringLiteral("<DECLARE @r>");
    for (const QByteArray& row : rows)
        for (const char byte : row)
            script += QStringLiteral("<APPEND @r 0x%1>").arg(uint8_t(byte), 2, 16, QLatin1Char('0'));
    const struct {
        int flags;
        const char* opening;
    } forms[] = {{0, "\x1bs"}, {1, "\x1bs\x00\x01"}, {2, "\x1bS"}, {4, "\x1bS"}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.flags);
        ASSERT_EQ(
            processor.ElementsIn(script + QStringLiteral("<RQLCOMPRESS @r %1 %2>").arg(kRowBytes * 8).arg(form.flags),
                                 nullptr, clsScriptProcessor::RunOrdinary, 1, 1024),
            0);
        const QByteArray commands = Received();
        EXPECT_TRUE(commands.startsWith(QByteArray(form.opening, form.flags == 1 ? 4 : 2)));
        const std::optional<QList<QByteArray>> printed = graphicstest::RasterDecoder::Decode(commands, kRowBytes);
        ASSERT_TRUE(printed.has_value()) << commands.toHex(' ').toStdString();
        EXPECT_EQ(*printed, rows);
    }
}

class RenderTextTest : public RasterCommandsTest {
protected:
    RenderTextTest() { kiosk.setLegacyInterfaceEnum(11); }
    clsPrinter kiosk;
};

TEST_F(RenderTextTest, PrinterLanguageTextComesOutAsTheRasterOfItsPage)
{
    ASSERT_EQ(Run(QStringLiteral("<RENDERTEXT \"Rendered \" \"text\" 0x0D0A \"Second line\" 0x0D0A 0x1E>"), &kiosk), 0);
    const std::optional<QList<QByteArray>> rows = graphicstest::RasterDecoder::Decode(Received(), 80);
    ASSERT_TRUE(rows.has_value());
    graphicstest::ExpectGoldenImage("rendertext.pbm", *rows, 80);
}

TEST_F(RenderTextTest, OnePageSpansTheCommandsOfARunAndNestedGivesTheSameBytes)
{
    const QString lines = QStringLiteral("<RENDERTEXT \"one\" 0x0D0A><RENDERTEXT \"two\" 0x0D0A 0x1E>");
    ASSERT_EQ(Run(lines, &kiosk), 0);
    const QByteArray together = Received();
    ASSERT_EQ(Run(QStringLiteral("<RENDERTEXT \"one\" 0x0D0A 0x1E>"), &kiosk), 0);
    const QByteArray alone = Received();
    EXPECT_GT(graphicstest::RasterDecoder::Decode(together, 80)->size(),
              graphicstest::RasterDecoder::Decode(alone, 80)->size() + 10);

    ASSERT_EQ(Run(QStringLiteral("<DECLARE @g (RENDERTEXT \"one\" 0x0D0A 0x1E)><@g>"), &kiosk), 0);
    EXPECT_EQ(Received(), alone);
}

TEST_F(RenderTextTest, OtherPrintersAndEmptyTextGetNothing)
{
    clsPrinter other;
    other.setLegacyInterfaceEnum(7);
    EXPECT_EQ(Run(QStringLiteral("<RENDERTEXT>"), &other), script::ErrNotSupportedByProfile);
    EXPECT_EQ(Run(QStringLiteral("<RENDERTEXT \"x\" 0x0D0A 0x1E>")), script::ErrInternal);
    EXPECT_EQ(Run(QStringLiteral("x<RENDERTEXT \"\">y"), &kiosk), 0);
    EXPECT_EQ(Received(), "xy");
}
