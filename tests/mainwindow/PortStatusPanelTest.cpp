// The port status panel follows a transfer while it runs, the USB lock box
// sets the connection's lock, and Detect makes the printer it finds the
// transmit port.

#include "MainWindowFixture.h"

#include "comm/clsCommuncation.h"
#include "support/FakeKioskPrinter.h"
#include "support/PseudoTerminal.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

class PortStatusPanelTest : public MainWindowTest {
protected:
    static QString Text(frmMain* window, const char* name)
    {
        const auto* label = window->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("(no %1)").arg(QLatin1String(name));
    }
};

TEST_F(PortStatusPanelTest, ThePanelCountsTheBytesWhileTheyGoOut)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    porttest::PseudoTerminal printer;
    ASSERT_FALSE(printer.SlavePath().isEmpty());
    window->clsIO->CommSettings->LeavePortsOpen = true;
    window->clsIO->CommSettings->TransmitPort = printer.SlavePath();
    window->clsIO->ChangePortName(printer.SlavePath());
    ASSERT_EQ(window->clsIO->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(window, "lblLineStates").startsWith(QStringLiteral("CTS ")); }))
        << Text(window, "lblLineStates").toStdString();
    EXPECT_EQ(Text(window, "lblPortName"), window->clsIO->GetFormedPortName());

    // The printer takes its data slowly: the transfer lasts several refreshes.
    QTimer reader;
    QByteArray received;
    QObject::connect(&reader, &QTimer::timeout, [&] { received += printer.ReadAvailable(); });
    reader.start(40);
    QStringList seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        const QString written = Text(window, "lblBytesWritten");
        if (seen.isEmpty() || seen.last() != written)
            seen << written;
    });
    watcher.start(50);
    // Block after block, as a run delivers its output.
    const QByteArray block(4096, 'x');
    window->clsIO->BytesWritten = 0;
    for (int n = 0; n < 40; ++n) {
        ASSERT_EQ(window->clsIO->WriteDataByt(block, int32_t(block.size()), false, false), 0);
        QTest::qWait(30);
    }
    watcher.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(window, "lblBytesWritten").startsWith(QStringLiteral("163")); }))
        << Text(window, "lblBytesWritten").toStdString();
    EXPECT_NE(Text(window, "lblWriteRate"), QStringLiteral("0.0 kb/s.")) << "bytes went out: a rate shows";
    EXPECT_GE(seen.size(), 3) << seen.join(QStringLiteral(" | ")).toStdString()
                              << ": the count moved while the bytes went out";
    Close(window);
}

// Poll Now says so when nothing has come, and says nothing more once the
// data shows in the return-data panel.
TEST_F(PortStatusPanelTest, PollNowSaysWhenNothingCameBack)
{
    porttest::PseudoTerminal printer;
    if (printer.SlavePath().isEmpty())
        GTEST_SKIP() << "no pseudo-terminal";
    ASSERT_TRUE(printer.MakeRaw());
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    window->clsIO->CommSettings->LeavePortsOpen = true;
    // Only the button posts: the end of the data would be taken a minute later.
    window->clsIO->CommSettings->ConcatenationTimer = 60000;
    window->clsIO->CommSettings->TransmitPort = printer.SlavePath();
    window->clsIO->ChangePortName(printer.SlavePath());
    ASSERT_EQ(window->clsIO->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    auto* poll = window->findChild<QPushButton*>(QStringLiteral("cmdPollSerial"));
    ASSERT_NE(poll, nullptr);
    ASSERT_TRUE(porttest::WaitUntil([&] { return poll->isEnabled(); }));

    poll->click();
    EXPECT_EQ(Text(window, "lblPollResult"), QStringLiteral("Nothing came back from the printer."));

    int32_t buffered = 0;
    QObject::connect(window->clsIO.get(), &clsCommuncation::ConcatSignalData,
                     [&](int32_t code, int32_t) { buffered = code > 0 ? code : buffered; });
    printer.Write("READY");
    ASSERT_TRUE(porttest::WaitUntil([&] { return buffered >= 5; }));
    poll->click();
    EXPECT_EQ(Text(window, "lblPollResult"), QString()) << "the data shows in the return-data panel";

    window->clsIO->setPollEnabled(false);
    poll->click();
    EXPECT_TRUE(Text(window, "lblPollResult").contains(QStringLiteral("switched off")))
        << Text(window, "lblPollResult").toStdString();
    window->clsIO->ClosePorts(false);
    Close(window);
}

// The status bar and the panel name the serial handshake by what it does,
// while the settings keep the name they store.
TEST_F(PortStatusPanelTest, TheSerialHandshakeIsShownByWhatItDoes)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    window->clsIO->CommSettings->TransmitPort = QStringLiteral("COM1:");
    window->RefreshComStatus();
    const QString formed = window->clsIO->GetFormedPortName();
    ASSERT_TRUE(formed.endsWith(QStringLiteral(",Hardware (Windows)"))) << formed.toStdString();
    EXPECT_TRUE(Text(window, "PortStatus").startsWith(QStringLiteral("COM1:9600,8,N,1,Hardware (RTS/CTS) (")))
        << Text(window, "PortStatus").toStdString();
    EXPECT_TRUE(porttest::WaitUntil([&] { return Text(window, "lblPortName").endsWith(QStringLiteral("(RTS/CTS)")); }))
        << Text(window, "lblPortName").toStdString();
    EXPECT_EQ(window->clsIO->CommSettings->Handshaking(), QStringLiteral("Hardware (Windows)"));
    Close(window);
}

// At the window's first size the panel shows all it holds, Poll Now included,
// without scrolling.
TEST_F(PortStatusPanelTest, ThePanelShowsEverythingAtItsFirstSize)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    auto* dock = window->findChild<QDockWidget*>(QStringLiteral("PortStatusDock"));
    ASSERT_NE(dock, nullptr);
    ASSERT_TRUE(dock->isVisible());
    auto* tabs = dock->findChild<QTabWidget*>(QStringLiteral("sstPortStatusTabs"));
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(0);
    QCoreApplication::processEvents();
    for (const QScrollBar* bar : dock->findChildren<QScrollBar*>())
        EXPECT_FALSE(bar->isVisible()) << "a scroll bar in the panel";
    for (const char* name : {"cmdPollSerial", "chkLockUSB", "lblPortName", "lblLineStates"}) {
        const auto* control = dock->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect()) << name << " is cut off";
    }
    Close(window);
}

TEST_F(PortStatusPanelTest, TheLockBoxSetsTheConnectionsUsbLock)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    auto* lock = window->findChild<QCheckBox*>(QStringLiteral("chkLockUSB"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->text(), QStringLiteral("Lock port to this Quorvel instance"));
    lock->click();
    EXPECT_EQ(window->clsIO->LockUSB, lock->isChecked());
    lock->click();
    EXPECT_EQ(window->clsIO->LockUSB, lock->isChecked());
    Close(window);
}

TEST_F(PortStatusPanelTest, DetectMakesThePrinterItFindsTheTransmitPort)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    qvtest::FakeKioskPrinter kiosk(B9600, "KIOSK K80");
    ASSERT_FALSE(kiosk.SlavePath().isEmpty());
    window->clsIO->SetDetectSerialPorts({kiosk.SlavePath()});
    window->clsIO->DetectableDescriptions = [] {
        return QList<DetectableDescription>{{QStringLiteral("{K}"), 1, QStringLiteral("K80")}};
    };
    QTemporaryDir noDevices;
    window->clsIO->SetUsbPrinterRoots({noDevices.path(), noDevices.path()});
    QAction* detect = window->tbrToolbar->findChild<QAction*>(QStringLiteral("Detect"));
    ASSERT_NE(detect, nullptr);
    detect->trigger();
    EXPECT_EQ(window->clsIO->CommSettings->TransmitPort(), kiosk.SlavePath());
    EXPECT_EQ(window->clsIO->CommSettings->BaudRate(), 9600);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->stbStatus->currentMessage(), QString()) << "the search's progress is over";
    Close(window);
}

} // namespace
