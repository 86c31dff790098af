// RQLCOMPRESS in a running script: the raster commands reach a network printer
// on loopback and print back into the script's rows.

#include "graphics/RasterGraphicsConverter.h"
#include "script/clsScriptProcessor.h"

#include "graphics/RasterDecoder.h"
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
