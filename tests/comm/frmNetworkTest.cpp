#include "comm/frmNetwork.h"
#include "NetworkFixture.h"
#include "support/UserInput.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

class frmNetworkTest : public NetworkFixture {
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        StoreRecent({QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")});
        UsePort(QStringLiteral("TCP/IP:10.1.2.3:515"), false);
    }
    std::unique_ptr<frmNetwork> Window() { return std::make_unique<frmNetwork>(*connection, Settings()); }
    static QStringList Items(const QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        return items;
    }
};

TEST_F(frmNetworkTest, OpensOnTheTransmitPortWithTheRecentAddressesListed)
{
    const auto window = Window();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Network Connection Settings"));
    EXPECT_EQ(window->cmbAddress->currentText(), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(window->txtPort->text(), QStringLiteral("515"));
    EXPECT_EQ(Items(window->cmbAddress), QStringList({QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")}));
    EXPECT_EQ(window->lblPing->text(), QStringLiteral("Press the 'Ping' button to ping the above address."));
}

// The window opens on the address last given; what the user types replaces it.
TEST_F(frmNetworkTest, TypingReplacesTheAddressShown)
{
    const auto window = Window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EQ(QApplication::focusWidget(), window->cmbAddress);
    qvtest::TypeKeys(QStringLiteral("10.9.8.7"));
    EXPECT_EQ(window->cmbAddress->currentText(), QStringLiteral("10.9.8.7"));
}

TEST_F(frmNetworkTest, EnterInThePortBoxAcceptsAndCloses)
{
    const auto window = Window();
    window->show();
    window->cmbAddress->setEditText(QStringLiteral("localhost"));
    window->txtPort->setText(QString::number(printer.serverPort()));
    ASSERT_EQ(qvtest::ClickOn(*window->txtPort), window->txtPort);
    qvtest::PressKey(Qt::Key_Return);

    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->cmbAddress->currentText(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Items(window->cmbAddress).first(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(TransmitPort(), QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.serverPort()));
}

TEST_F(frmNetworkTest, ARefusedEntryKeepsTheWindowOpen)
{
    const auto window = Window();
    window->show();
    window->txtPort->setText(QStringLiteral("65536"));
    ASSERT_EQ(qvtest::ClickOn(*window->cmbAddress), window->cmbAddress);
    qvtest::PressKey(Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(TransmitPort(), QStringLiteral("TCP/IP:10.1.2.3:515"));
}

TEST_F(frmNetworkTest, EscapeCancelsWithoutAChange)
{
    const auto window = Window();
    window->show();
    window->cmbAddress->setEditText(QStringLiteral("127.0.0.1"));
    ASSERT_EQ(qvtest::ClickOn(*window->cmbAddress), window->cmbAddress);
    qvtest::PressKey(Qt::Key_Escape);
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(TransmitPort(), QStringLiteral("TCP/IP:10.1.2.3:515"));
}

TEST_F(frmNetworkTest, PingShowsItsResultBesideTheButton)
{
    const auto window = Window();
    window->cmbAddress->setEditText(QStringLiteral("localhost"));
    window->cmdPing->click();
    EXPECT_EQ(window->cmbAddress->currentText(), QStringLiteral("127.0.0.1"));
    EXPECT_NE(window->lblPing->text(), QStringLiteral("Ping in progress (up to 1500ms)..."));
    EXPECT_NE(window->lblPing->text(), QStringLiteral("Press the 'Ping' button to ping the above address."));
    window->show();
    window->layout()->activate();
    EXPECT_GE(window->lblPing->height(), window->lblPing->heightForWidth(window->lblPing->width()))
        << "the status shows whole, top and bottom";
}
