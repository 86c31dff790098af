// The progress window's handshake box: what it follows on each port, and how
// the fit to a port leaves what the write path has set.

#include "comm/HandshakeBox.h"
#include "comm/ExecuteScriptWork.h"
#include "comm/clsCommuncationSettings.h"
#include "support/ConnectionFixture.h"

#include <QTcpServer>

#include <gtest/gtest.h>

TEST(HandshakeBox, TheFitToAPortShowsHidesOrRenamesTheBox)
{
    using Port = HandshakeBox::Port;
    const struct {
        bool shownBefore;
        Port port;
        bool shown;
        QString text;
    } cases[] = {
        {false, Port::HardwareSerial, true, HandshakeBox::kClearToSendText},
        {true, Port::Other, false, HandshakeBox::kClearToSendText},
        // A network connection keeps whether the box shows; it names what the wait is for.
        {true, Port::Network, true, HandshakeBox::kWriteReadyText},
        {false, Port::Network, false, HandshakeBox::kWriteReadyText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.port));
        HandshakeBox box;
        box.shown = c.shownBefore;
        box.ticked = true;
        box.FitTo(c.port);
        EXPECT_EQ(box, (HandshakeBox{c.shown, true, c.text})) << "the tick is the write path's";
    }
}

class ConnectionScriptWorkTest : public ConnectionFixture {};

TEST_F(ConnectionScriptWorkTest, TheBoxFollowsTheHandshakingOfASerialPortAndANetworkConnection)
{
    ConnectionScriptWork work(*connection);
    const struct {
        const char* port;
        const char* handshaking;
        HandshakeBox::Port follows;
    } cases[] = {
        {"COM1:", "Hardware (Quorvel)", HandshakeBox::Port::HardwareSerial},
        {"COM1:", "Hardware (Windows)", HandshakeBox::Port::Other},
        {"LPT1:", "Hardware (Quorvel)", HandshakeBox::Port::Other},
    };
    for (const auto& c : cases) {
        connection->CommSettings->TransmitPort = QString::fromLatin1(c.port);
        connection->CommSettings->Handshaking = QString::fromLatin1(c.handshaking);
        EXPECT_EQ(work.HandshakePort(), c.follows) << c.port << " " << c.handshaking;
        EXPECT_EQ(work.TransmitPort(), QString::fromLatin1(c.port));
    }

    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    UsePort(QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.serverPort()), true);
    ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    EXPECT_EQ(work.HandshakePort(), HandshakeBox::Port::Network);

    work.RequestCancel();
    EXPECT_TRUE(connection->CancelPrint());
}
