// The port status panel's words for the line states of each kind of port,
// and its count of what the printer took.

#include "comm/PortStatusText.h"

#include "LoopbackPrinter.h"
#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"
#include "support/ConnectionFixture.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::PortIOInterface;

TEST(PortStatusText, LineStatesInWordsForEachKindOfPort)
{
    const struct {
        int32_t interface;
        int32_t serial;
        int32_t parallel;
        int32_t tcp;
        const char* text;
    } cases[] = {
        {clsCommuncation::InterfaceSerial, PortIOInterface::SerialClearToSend, 0, 0, "CTS on"},
        {clsCommuncation::InterfaceSerial, 0, 0, 0, "CTS off"},
        {clsCommuncation::InterfaceParallel, 0, 0, 0, "Ready"},
        {clsCommuncation::InterfaceParallel, 0, PortIOInterface::ParallelNoPaper | PortIOInterface::ParallelBusy, 0,
         "Paper out, Busy"},
        {clsCommuncation::InterfaceTCPIP, 0, 0, PortIOInterface::TCPReady, "Ready"},
        {clsCommuncation::InterfaceTCPIP, 0, 0, PortIOInterface::TCPReady | PortIOInterface::TCPLost,
         "Connection lost"},
        {clsCommuncation::InterfaceTCPIP, 0, 0, 0, "Not connected"},
        {clsCommuncation::InterfaceUSB, PortIOInterface::SerialClearToSend, 0, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortStatusText::LineStates(c.interface, c.serial, c.parallel, c.tcp), QString::fromLatin1(c.text))
            << c.interface << " " << c.text;
}

// The settings keep the handshake's stored name; only what is shown names it
// by what it does on this system.
TEST(PortStatusText, TheSerialHandshakeIsShownByWhatItDoes)
{
    const struct {
        const char* formed;
        const char* shown;
    } cases[] = {
        {"COM1:9600,8,N,1,Hardware (Windows)", "COM1:9600,8,N,1,Hardware (RTS/CTS)"},
        {"COM2:115200,8,E,1.5,Hardware (Quorvel)", "COM2:115200,8,E,1.5,Hardware (Quorvel)"},
        {"COM1:9600,8,N,1,XON/XOFF", "COM1:9600,8,N,1,XON/XOFF"},
        {"USB Printer: Hardware (Windows)", "USB Printer: Hardware (Windows)"},
        {"None", "None"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortStatusText::ShownPortName(QString::fromLatin1(c.formed)), QString::fromLatin1(c.shown))
            << c.formed;
}

class PortStatusTextCount : public ConnectionFixture {};

TEST_F(PortStatusTextCount, TheCountAndRateFollowALongWriteWhileThePrinterTakesIt)
{
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    // About two seconds for the one block.
    LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, 512, 0});
    ASSERT_NE(printer.Port(), 0) << "no loopback listener";
    UsePort(QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.Port()), true);
    connection->CommSettings->PollEnabled = false;

    PortStatusText panel;
    QStringList written;
    QStringList rates;
    QTimer refresh;
    refresh.callOnTimeout([&] {
        panel.Refresh(*connection);
        written.append(panel.Written());
        rates.append(panel.Rate());
    });
    refresh.start(100);
    const QByteArray block(1000000, 'A');
    EXPECT_EQ(connection->WriteDataByt(block, int32_t(block.size()), false, false), 0);
    refresh.stop();

    ASSERT_FALSE(written.isEmpty()) << "the panel refreshes during the write";
    EXPECT_NE(written.first(), QStringLiteral("1000000 bytes written")) << written.join(u'|').toStdString();
    EXPECT_TRUE(std::any_of(written.begin(), written.end(), [](const QString& text) {
        const qint64 count = text.section(u' ', 0, 0).toLongLong();
        return count > 0 && count < 1000000;
    })) << written.join(u'|').toStdString();
    EXPECT_TRUE(std::any_of(rates.begin(), rates.end(), [](const QString& text) {
        return text.section(u' ', 0, 0).toDouble() > 0;
    })) << rates.join(u'|').toStdString();
    panel.Refresh(*connection);
    EXPECT_EQ(panel.Written(), QStringLiteral("1000000 bytes written"));
    QLocale::setDefault(saved);
}

} // namespace

// The rate shown is the rate the printer reads at, in kibibytes a second,
// whether the run's blocks are small or one block is still being handed over.
TEST_F(PortStatusTextCount, TheRateIsTheRateThePrinterReadsAt)
{
    LoopbackPrinter printer({LoopbackPrinter::Ending::None, 0, 512, 0});
    ASSERT_NE(printer.Port(), 0) << "no loopback listener";
    UsePort(QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.Port()), true);
    connection->CommSettings->PollEnabled = false;
    for (const qsizetype blockSize : {qsizetype(64 * 1024), qsizetype(1500000)}) {
        SCOPED_TRACE(blockSize);
        PortStatusText panel;
        panel.Refresh(*connection);
        const qsizetype receivedBefore = printer.Received();
        QList<double> shown;
        QElapsedTimer clock;
        clock.start();
        QTimer refresh;
        refresh.callOnTimeout([&] {
            panel.Refresh(*connection);
            // Once the panel's window of samples is full.
            if (clock.elapsed() > 1000)
                shown.append(panel.Rate().section(u' ', 0, 0).toDouble());
        });
        refresh.start(100);
        const QByteArray data(1500000, 'A');
        connection->Busy();
        for (qsizetype offset = 0; offset < data.size(); offset += blockSize) {
            const QByteArray block = data.mid(offset, blockSize);
            ASSERT_EQ(connection->WriteDataByt(block, int32_t(block.size()), false, false), 0);
        }
        ASSERT_EQ(connection->WaitForDelivery(), 0);
        refresh.stop();
        const double seconds = double(clock.elapsed()) / 1000;
        connection->Idle();
        ASSERT_GE(shown.size(), 3) << "the panel refreshes during the run";
        const double read = double(printer.Received() - receivedBefore) / 1024 / seconds;
        std::sort(shown.begin(), shown.end());
        const double typical = shown.at(shown.size() / 2);
        EXPECT_GT(typical, read / 2) << read << " KiB/s read";
        EXPECT_LT(typical, read * 2) << read << " KiB/s read";
    }
}
