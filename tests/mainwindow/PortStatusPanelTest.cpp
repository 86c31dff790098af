// The port status panel follows a transfer while it runs, the USB lock box
// sets the connection's lock, and Detect makes the printer it finds the
// transmit port.

#include "MainWindowFixture.h"

#include "comm/clsCommuncation.h"
#include "support/FakeKioskPrinter.h"
#include "support/PseudoTerminal.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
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
