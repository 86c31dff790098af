#include "app/ProgramMain.h"
#include "app/Startup.h"
#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"
#include "comm/frmNetwork.h"
#include "core/PickFromList.h"
#include "core/QVMessages.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "editor/mdlKeyboardHook.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSplash.h"
#include "platform/InstanceMessenger.h"
#include "platform/MessageBox.h"
#include "platform/UsbPrinterWatch.h"
#include "platform/WindowUnits.h"
#include "printer/clsPrinter.h"
#include "script/clsScriptProcessor.h"
#include "script/commands/clsFormatter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>

#include <functional>
#include <limits>

#include "support/PortTestSupport.h"
#include "support/PseudoTerminal.h"
#include "support/QtPrinters.h"
#include "support/ScriptedFileDialogs.h"
#include "support/UsbSysfs.h"

#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "printer/clsPrinter.h"

TEST_F(MainWindowTest, StartCreatesSettingsAndCloseKeepsThePlacement)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isEnabled());
    // A first start keeps only the printer it chose.
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("<Setting Name=\"PrinterType\">")));
    EXPECT_FALSE(SettingsFileText().contains(QStringLiteral("<Setting Name=\"MDITop\">")));

    window->showNormal();
    window->setGeometry(40, 50, 600, 450);
    Close(window);

    const QString text = SettingsFileText();
    for (const char* key : {"MDITop", "MDILeft", "MDIWidth", "MDIHeight", "SizeOfReturnDataWindow"})
        EXPECT_TRUE(text.contains(QStringLiteral("<Setting Name=\"%1\">").arg(QString::fromLatin1(key))))
            << key << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("<Setting Name=\"MDIWindowState\">0</Setting>")));

    frmMain* again = Start();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isMaximized());
    EXPECT_EQ(again->geometry(), QRect(40, 50, 600, 450));
    Close(again);
}

// The splash window stays on the screen from its show on, and is kept above
// the other windows once the main window is about to show.
TEST_F(MainWindowTest, TheSplashWindowIsKeptOnTopWithoutLeavingTheScreen)
{
    class SplashHides : public QObject {
    public:
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Hide && qobject_cast<Quorvel::frmSplash*>(watched))
                ++count;
            return false;
        }
    } hides;
    qApp->installEventFilter(&hides);
    frmMain* window = Start();
    qApp->removeEventFilter(&hides);
    ASSERT_NE(window, nullptr);
    Quorvel::frmSplash* splash = nullptr;
    for (QWidget* topLevel : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<Quorvel::frmSplash*>(topLevel))
            splash = found;
    }
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(hides.count, 0);
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(splash->windowHandle(), nullptr);
    EXPECT_TRUE(splash->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint)) << "the window system was told";
    Close(window);
}

// Another copy's shutdown request is refused while the window takes no input,
// and otherwise closes it as the user would, after the answer has gone out.
TEST_F(MainWindowTest, ShutdownRequestOfAnotherCopy)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    const int32_t identifier = Globals()->MasterHwnd;
    EXPECT_EQ(identifier, platform::InstanceMessenger::ProcessIdentifier());
    const QString socket =
        platform::InstanceMessenger::DefaultFolder() + QLatin1Char('/') + QString::number(identifier);
    EXPECT_TRUE(QFile::exists(socket));

    platform::InstanceMessenger updater(1009, platform::InstanceMessenger::DefaultFolder());
    window->setEnabled(false);
    EXPECT_EQ(updater.SendLockingQVMessage(qvmShutdownRequest, identifier), qvsrBusy);
    EXPECT_EQ(updater.SendLockingQVMessage(qvmPing, identifier), qvPingAnswer);
    window->setEnabled(true);

    QPointer<frmMain> watched(window);
    EXPECT_EQ(updater.SendLockingQVMessage(qvmShutdownRequest, identifier), qvsrClosing);
    EXPECT_TRUE(porttest::WaitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return watched.isNull();
    }));
    EXPECT_EQ(Globals(), nullptr) << "shutdown released the registry";
    EXPECT_FALSE(QFile::exists(socket)) << "the socket closes with the window";
}

TEST_F(MainWindowTest, PlacementOffTheMonitorsFallsBackToTheDefaultSize)
{
    CreateGlobals();
    bool justCreated = false;
    ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, false));
    auto settings = std::make_shared<clsSettings>();
    Startup::BindSettings(*settings, QStringLiteral("/Quorvel/generalsettings"));
    settings->MDIWidth = 9000000;
    settings->MDIHeight = 1000;
    Globals()->objSettings = settings;

    frmMain window;
    window.Form_Load();
    EXPECT_EQ(settings->MDIWidth(), 10485);
    EXPECT_EQ(settings->MDIHeight(), settings->MDIHeight.Default());
    EXPECT_FALSE(SettingsFileText().contains(QStringLiteral("\"MDIWidth\"")));
    ReleaseGlobals();
}

TEST_F(MainWindowTest, PlacementFarOffTheMonitorsIsBroughtOntoAScreen)
{
    CreateGlobals();
    bool justCreated = false;
    ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, false));
    auto settings = std::make_shared<clsSettings>();
    Startup::BindSettings(*settings, QStringLiteral("/Quorvel/generalsettings"));
    settings->MDILeft = std::numeric_limits<int32_t>::max();
    settings->MDITop = std::numeric_limits<int32_t>::max();
    Globals()->objSettings = settings;

    frmMain window;
    window.Form_Load();
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(window.geometry()))
        << window.geometry().x() << "," << window.geometry().y();
    ReleaseGlobals();
}

TEST_F(MainWindowTest, AddTextAppendsLinesWithTheirColour)
{
    CreateGlobals();
    frmMain window;
    window.AddText(QStringLiteral("CLSCOMM:open\r\n"), QString(), 9, true, false, false, 0x0000FF, 0, false);
    window.AddText(QStringLiteral("reconnected"), QString(), 9, true, false, false, 0xFF0000, 0, true);
    EXPECT_EQ(window.txtReturnData->toPlainText(), QStringLiteral("CLSCOMM:open\nreconnected\n"));

    QTextCursor cursor(window.txtReturnData->document());
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(255, 0, 0)) << "red lies in the low byte";
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(window.txtReturnData->toPlainText().indexOf(QLatin1String("reconnected")) + 1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0, 0, 255));
    ReleaseGlobals();
}

TEST_F(MainWindowTest, ThePanelKeepsTheNewestTextWithinItsSizeLimit)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    window->txtReturnData->clear();
    Globals()->objSettings->RDPLimit = 12;
    window->AddText(QStringLiteral("first line"), QString(), 0, false, false, false, 0, 0, true);
    window->AddText(QStringLiteral("second"), QString(), 0, false, false, false, 0, 0, true);
    EXPECT_EQ(window->txtReturnData->toPlainText(), QStringLiteral("line\nsecond\n"));
    window->PostDataByt(QByteArray("ABCDEFGHIJ"), 10, QString(), QString(), clsFormatter::FormatUnchanged);
    EXPECT_EQ(window->txtReturnData->toPlainText().size(), 12);
    EXPECT_TRUE(window->txtReturnData->toPlainText().endsWith(QStringLiteral("ABCDEFGHIJ\n")));
    // Longer alone than the limit: only its newest part goes in, never half a character.
    window->AddText(QStringLiteral("ab\U0001F600") + QStringLiteral("0123456789"), QString(), 0, false, false, false, 0,
                    0, true);
    EXPECT_EQ(window->txtReturnData->toPlainText(), QStringLiteral("\n0123456789\n"));

    Globals()->objSettings->RDPLimit = 0;
    window->AddText(QStringLiteral("no limit now"), QString(), 0, false, false, false, 0, 0, true);
    EXPECT_EQ(window->txtReturnData->toPlainText().size(), 25);
    Close(window);
}

// A printer that sends without line ends would make one paragraph of
// megabytes, laid out whole at every addition: the panel starts a new one
// after 16,384 characters, never between the halves of a character, and
// keeps every character.
TEST_F(MainWindowTest, ThePanelBreaksAReplyWithoutLineEndsIntoParagraphsAndKeepsItAll)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    window->txtReturnData->clear();
    Globals()->objSettings->RDPLimit = 0;
    const QString first = QString(16383, u'a') + QStringLiteral("\U0001F600") + QString(30000, u'b');
    const QString second = QString(20000, u'c');
    window->AddText(first, QString(), 0, false, false, false, 0, 0, false);
    window->AddText(second, QString(), 0, false, false, false, 0, 0, false);

    const QTextDocument& panel = *window->txtReturnData->document();
    QString kept;
    for (QTextBlock block = panel.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        EXPECT_LE(text.size(), 16385) << "paragraph " << block.blockNumber();
        if (!text.isEmpty()) {
            EXPECT_FALSE(text.back().isHighSurrogate()) << "paragraph " << block.blockNumber();
        }
        kept += text;
    }
    EXPECT_EQ(kept, first + second);
    // The second text went on in the first one's last paragraph.
    EXPECT_EQ(panel.blockCount(), 5);
    Close(window);
}

TEST_F(MainWindowTest, ScriptReportLinesReachTheReturnDataPanel)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objScriptProcessor, Globals()->objScriptProcessor);
    int32_t status = 0;
    int32_t length = 0;
    int32_t loops = 1;
    (void)window->objScriptProcessor->SimpleIn(QStringLiteral("<DECLARE @t><TARGET @t>x"), nullptr, status, length,
                                               loops, 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(
        window->txtReturnData->toPlainText().endsWith(QStringLiteral("Warning: Script ended in target mode.\n")));
    Close(window);
}

TEST_F(MainWindowTest, PostedDataShowsInThePanelFormatAndCanBeRepostedInAnother)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    window->txtReturnData->clear();
    Globals()->objSettings->ReturnData = 14;
    window->PostDataByt(QByteArray("AB\x01zz", 5), 3, QStringLiteral("Received"), QString(), -1);
    EXPECT_EQ(window->txtReturnData->toPlainText(), QStringLiteral("Received (3 bytes)\nAB<SOH>\n"));

    const QList<QAction*> items = window->mnuReturnData->actions();
    ASSERT_GE(items.size(), 10);
    emit window->mnuReturnData->aboutToShow();
    EXPECT_TRUE(items[4]->isChecked()) << "SmartASCII stands for 14 too";
    EXPECT_EQ(items[6]->text(), QStringLiteral("Display as Formatted Result"));
    EXPECT_TRUE(items[6]->isEnabled()) << "printer XML replies have their reader";
    items[1]->trigger();
    EXPECT_EQ(Globals()->objSettings->ReturnData(), 1);
    window->txtReturnData->clear();
    for (QAction* item : items)
        if (item->text() == QStringLiteral("Re&post Last Data"))
            item->trigger();
    EXPECT_EQ(window->txtReturnData->toPlainText(), QStringLiteral("Received (3 bytes)\n41 42 01 \n"));
    Close(window);
}

TEST_F(MainWindowTest, ScriptPostsAndFormattedRepliesShowInThePanel)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    window->txtReturnData->clear();
    int32_t status = -1;
    int32_t length = 0;
    int32_t loops = 1;
    (void)window->objScriptProcessor->SimpleIn(QStringLiteral("<POST 'AB' 'Reply' 1><POSTRAW 'xy' 'z'><POST 'Q'>"),
                                               nullptr, status, length, loops, 0);
    EXPECT_EQ(status, 0);
    Globals()->objSettings->ReturnData = 7;
    EXPECT_EQ(window->txtReturnData->toPlainText(),
              QStringLiteral("Reply (2 bytes)\n41 42 \nxyz<POST 'Q'> (1 bytes)\n\nQ\n"));

    window->txtReturnData->clear();
    Globals()->objSettings->ReturnData = 6;
    const QByteArray reply("<norvale-calvenna-personality><model module=\"Boot\">K80</model>"
                           "<status><code id=\"3\" group=\"1\"/></status></norvale-calvenna-personality>");
    window->PostDataByt(reply, int32_t(reply.size()), QStringLiteral("Received"), QString(), -1);
    EXPECT_EQ(
        window->txtReturnData->toPlainText(),
        QStringLiteral("Received (%1 bytes)\nMessage from K80(Boot):\nStatus:Code 3 (Error).\n\n").arg(reply.size()));
    Close(window);
}

TEST_F(MainWindowTest, ExplainNeedsAnEditorWithASelection)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    QStringList shown;
    platform::SetMessageBoxHandler([&shown](const platform::MessageRequest& request) {
        shown.append(request.text);
        return int(platform::vbOK);
    });
    QAction* explain = nullptr;
    for (QAction* menu : window->menuBar()->actions())
        if (menu->text() == QStringLiteral("&Edit"))
            for (QAction* item : menu->menu()->actions())
                if (item->text() == QStringLiteral("E&xplain"))
                    explain = item;
    ASSERT_NE(explain, nullptr);
    ASSERT_TRUE(window->Close_All());
    explain->trigger();
    ASSERT_NE(window->CreateNewEditForm(), nullptr);
    explain->trigger();
    EXPECT_EQ(shown, (QStringList{
                         QStringLiteral("You must have an edit form selected to perform this operation."),
                         QStringLiteral("You must have a selection highlighted in the active edit window to use this "
                                        "function."),
                     }));
    platform::SetMessageBoxHandler([](const platform::MessageRequest&) { return int(platform::vbOK); });
    Close(window);
}

TEST_F(MainWindowTest, TheTransmitPortPopupListsThePortsOfTheShownKinds)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    Globals()->objSettings->HidePorts = 3 | 16 | 64;
    emit window->mnuTransmitPorts->aboutToShow();
    ASSERT_EQ(window->mnuTransmitPorts->actions().size(), 1);
    EXPECT_EQ(window->mnuTransmitPorts->actions()[0]->text(), QStringLiteral("(No ports are available)"));
    EXPECT_FALSE(window->mnuTransmitPorts->actions()[0]->isEnabled());

    Globals()->objSettings->HidePorts = 0;
    emit window->mnuTransmitPorts->aboutToShow();
    const QList<QAction*> ports = window->mnuTransmitPorts->actions();
    ASSERT_GE(ports.size(), 2);
    EXPECT_EQ(ports.last()->text(), QStringLiteral("Emulation Mode"));
    EXPECT_EQ(ports[ports.size() - 2]->text(), QStringLiteral("Network Device..."));
    if (ports[0] != ports[ports.size() - 2]) {
        ports[0]->trigger();
        EXPECT_EQ(window->clsIO->CommSettings->TransmitPort(), ports[0]->text());
    }
    Close(window);
}

TEST_F(MainWindowTest, UsbPrintersAreListedAndOneThatArrivesIsTakenWhenAutoConnectIsOn)
{
    porttest::PseudoTerminal printer;
    if (printer.SlavePath().isEmpty())
        GTEST_SKIP() << "no pseudo-terminal";
    ASSERT_TRUE(printer.MakeRaw());
    porttest::UsbSysfs sys;
    QTemporaryDir claims;
    sys.AddPrinter("lp0", "1-1", "0a5f", "00d1", "MFG:Zeta;MDL:Z9;");
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    window->clsIO->SetUsbPrinterRoots(sys.Roots());
    window->clsIO->SetUsbClaimFolder(claims.path());
    window->WatchUsbPrinters(sys.Roots());
    // Serial, parallel, drivers, emulation and TCP/IP hidden: only what the fixture holds is listed.
    Globals()->objSettings->HidePorts = 1 | 2 | 8 | 16 | 64;
    emit window->mnuTransmitPorts->aboutToShow();
    QStringList shown;
    for (const QAction* item : window->mnuTransmitPorts->actions())
        shown.append(item->text());
    EXPECT_EQ(shown, QStringList{"USB Printer: Zeta Z9 (VID:0A5F PID:00D1)"});

    Globals()->objSettings->HidePorts = 1 | 2 | 4 | 8 | 16 | 64;
    emit window->mnuTransmitPorts->aboutToShow();
    EXPECT_EQ(window->mnuTransmitPorts->actions()[0]->text(), QStringLiteral("(No ports are available)"));

    // The first start's emulator is let go, as choosing no port does.
    window->clsIO->CommSettings->TransmitPort = QString();
    window->clsIO->ChangePortName(QString());
    window->clsIO->CommSettings->LeavePortsOpen = true;
    window->clsIO->setUSBAutoConnect(true);
    ASSERT_FALSE(window->clsIO->bolPortIsOpen) << "the printer present has no node to open";
    sys.AddPrinter("lp1", "1-2", "04b8", "0e15", "MFG:Acme;MDL:K1;", {}, printer.SlavePath());
    window->findChild<platform::UsbPrinterWatch*>()->Rescan();
    EXPECT_TRUE(window->clsIO->bolPortIsOpen);
    EXPECT_EQ(window->clsIO->CommSettings->TransmitPort(), QStringLiteral("USB Printer: Acme K1 (VID:04B8 PID:0E15)"));
    window->clsIO->ClosePorts(false);
    Close(window);
}

TEST_F(MainWindowTest, NetworkDeviceAsksForTheAddressAndNeverBecomesThePort)
{
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    window->clsIO->CommSettings->TransmitPort = QStringLiteral("Emulation Mode");
    const auto networkDevice = [window] {
        for (QAction* item : window->mnuTransmitPorts->actions())
            if (item->text() == QStringLiteral("Network Device..."))
                return item;
        return static_cast<QAction*>(nullptr);
    };
    const auto pickNetworkDevice = [window, networkDevice] {
        emit window->mnuTransmitPorts->aboutToShow();
        networkDevice()->trigger();
    };

    bool shownModal = false;
    QTimer::singleShot(0, [&shownModal] {
        auto* asking = qobject_cast<frmNetwork*>(QApplication::activeModalWidget());
        ASSERT_NE(asking, nullptr);
        shownModal = true;
        asking->cmdCancel->click();
    });
    pickNetworkDevice();
    EXPECT_TRUE(shownModal);
    EXPECT_EQ(window->clsIO->CommSettings->TransmitPort(), QStringLiteral("Emulation Mode"));

    QTimer::singleShot(0, [&printer] {
        auto* asking = qobject_cast<frmNetwork*>(QApplication::activeModalWidget());
        ASSERT_NE(asking, nullptr);
        asking->cmbAddress->setEditText(QStringLiteral("127.0.0.1"));
        asking->txtPort->setText(QString::number(printer.serverPort()));
        asking->cmdOK->click();
    });
    pickNetworkDevice();
    EXPECT_EQ(window->clsIO->CommSettings->TransmitPort(),
              QStringLiteral("TCP/IP:127.0.0.1:%1").arg(printer.serverPort()));
    emit window->mnuTransmitPorts->aboutToShow();
    EXPECT_TRUE(networkDevice()->isChecked());
    Close(window);
}

TEST_F(MainWindowTest, WithoutDescriptionFilesTheGenericPrinterIsListedAndItsCommandsShown)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->mnuPrinters->actions().size(), 1);
    EXPECT_EQ(window->mnuPrinters->actions()[0]->text(), QStringLiteral("Generic Communication Device"));
    EXPECT_TRUE(window->mnuPrinters->actions()[0]->isChecked());
    ASSERT_EQ(window->lstCommands->topLevelItemCount(), 1);
    EXPECT_EQ(window->lstCommands->topLevelItem(0)->text(0), QStringLiteral("Editor Commands"));
    EXPECT_EQ(window->lstCommands->topLevelItem(0)->childCount(), 12);
    Close(window);
}

TEST_F(MainWindowTest, TheReceiveRateShowsEverySixthPieceAndNegativeCodesStartAfresh)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    const auto rateShown = [window] {
        for (const QLabel* label : window->stbStatus->findChildren<QLabel*>())
            if (label->text().endsWith(QStringLiteral(" kb/s.")))
                return true;
        return false;
    };
    for (int piece = 0; piece < 5; ++piece)
        emit window->clsIO->ConcatSignalData(512, 512);
    emit window->clsIO->ConcatSignalData(-1, 0);
    emit window->clsIO->ConcatSignalData(512, 512);
    EXPECT_FALSE(rateShown()) << "the count started again after the end of a concatenation";
    for (int piece = 0; piece < 5; ++piece)
        emit window->clsIO->ConcatSignalData(512, 512);
    EXPECT_TRUE(rateShown());
    Close(window);
}

TEST_F(MainWindowTest, TheViewMenuShowsAndHidesTheCommandPanelAndKeepsTheChoice)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    QAction* item = nullptr;
    for (QAction* menu : window->menuBar()->actions())
        if (menu->text() == QStringLiteral("&View"))
            item = menu->menu()->actions().value(0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(window->lstCommands->isVisible());
    item->trigger();
    EXPECT_FALSE(window->lstCommands->isVisible());
    EXPECT_FALSE(Globals()->objSettings->ShowCommandWindow());
    ASSERT_FALSE(window->mnuPrinters->actions().isEmpty());
    window->mnuPrinters->actions()[0]->trigger();
    EXPECT_FALSE(window->lstCommands->isVisible()) << "choosing a printer keeps the panel hidden";
    Close(window);

    frmMain* again = Start();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->lstCommands->isVisible()) << "the choice outlives a restart";
    Close(again);
}

TEST_F(MainWindowTest, TheKeptCornerIsTheFramesSoTheTitleBarStaysOnTheScreen)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    if (window->frameGeometry() == window->geometry()) {
        Close(window);
        GTEST_SKIP() << "this platform draws no window frame";
    }
    const QPoint kept(platform::PixelsFromTwips(Globals()->objSettings->MDILeft()),
                      platform::PixelsFromTwips(Globals()->objSettings->MDITop()));
    EXPECT_EQ(window->frameGeometry().topLeft(), kept) << "the title bar, not the client area, at the kept corner";
    const QRect placed = window->geometry();
    Close(window);

    frmMain* again = Start();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->geometry(), placed) << "a restart puts the window back where it was";
    Close(again);
}

TEST_F(MainWindowTest, TheStatusBarShowsNoWidthWhileTheNewPrintersWidthIsAsked)
{
    const QString printers = UseShippedPrinters();
    QStringList shownWhileAsked;
    const auto portStatus = [] {
        QString text;
        if (frmMain* window = MainWindow())
            for (const QLabel* label : window->stbStatus->findChildren<QLabel*>())
                text += label->text();
        return text;
    };
    const mdlGeneral::PickListHandler previous =
        mdlGeneral::SetPickListHandler([&](const mdlGeneral::PickListRequest&) {
            shownWhileAsked.append(portStatus());
            return int32_t(0);
        });
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    ASSERT_GE(window->mnuPrinters->actions().size(), 2) << qPrintable(printers);
    for (QAction* item : window->mnuPrinters->actions()) {
        shownWhileAsked.clear();
        item->trigger();
        if (window->CurrentWidthOptions().join(QString()).isEmpty()) {
            EXPECT_TRUE(shownWhileAsked.isEmpty()) << "a printer without widths asks nothing";
            continue;
        }
        ASSERT_EQ(shownWhileAsked.size(), 1) << qPrintable(item->text());
        EXPECT_FALSE(shownWhileAsked[0].contains(QStringLiteral("mm"))) << qPrintable(shownWhileAsked[0]);
        EXPECT_TRUE(portStatus().endsWith(Globals()->objSettings->PrinterWidth() + QStringLiteral("mm")))
            << qPrintable(portStatus());
    }
    Close(window);
    mdlGeneral::SetPickListHandler(previous);
    QDir(printers).removeRecursively();
}

TEST_F(MainWindowTest, AUsbPrinterIsNamedByThePrinterProfileThatClaimsItsIds)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    auto profile = std::make_shared<clsPrinter>();
    profile->setPrinterName(QStringLiteral("Kiosk K1"));
    profile->setPrinterGUID(QStringLiteral("{5A1D3C00-0000-4000-8000-00000000C0DE}"));
    profile->setUSBVendorID(QStringLiteral("04B8"));
    profile->setUSBProductID(QStringLiteral("0E15~SN:Kiosk Printer"));
    Globals()->objPrinters.append(profile);

    QString text = QStringLiteral("USB#VID_04b8&PID_0e15#A1&B2#/dev/usb/lp0");
    QString guid;
    emit window->clsIO->USBGiveFriendlyName(text, guid);
    EXPECT_EQ(text, QStringLiteral("USB Printer: Kiosk Printer (A1-B2)"));
    EXPECT_EQ(guid, profile->PrinterGUID());

    const QString unclaimed = QStringLiteral("USB#VID_0A5F&PID_00D1##/dev/usb/lp1");
    text = unclaimed;
    guid = QStringLiteral("kept");
    emit window->clsIO->USBGiveFriendlyName(text, guid);
    EXPECT_EQ(text, unclaimed);
    EXPECT_EQ(guid, QStringLiteral("kept"));

    Globals()->objPrinters.removeAll(profile);
    Close(window);
}

namespace {
QAction* ViewItem(frmMain& window, const QString& name)
{
    for (QAction* menu : window.menuBar()->actions())
        if (menu->text() == QStringLiteral("&View"))
            for (QAction* item : menu->menu()->actions())
                if (item->objectName() == name)
                    return item;
    return nullptr;
}

QAction* ToolsItem(frmMain& window, int index)
{
    for (QAction* menu : window.menuBar()->actions())
        if (menu->text() == QStringLiteral("&Tools"))
            for (QAction* item : menu->menu()->actions())
                if (item->data() == index)
                    return item;
    return nullptr;
}
} // namespace

// The port status panel and the return-data panel come and go from the View
// menu, and each choice outlives a restart.
TEST_F(MainWindowTest, TheViewMenuSwitchesThePanelsAndKeepsEachChoice)
{
    const struct {
        const char* item;
        std::function<QWidget*(frmMain&)> panel;
        std::function<bool()> kept;
    } panels[] = {
        {"mnuViewPortStatus", [](frmMain& w) { return w.findChild<QWidget*>(QStringLiteral("PortStatusDock")); },
         [] { return Globals()->objSettings->ShowPortStatus(); }},
        {"mnuViewReturnData", [](frmMain& w) { return static_cast<QWidget*>(w.txtReturnData); },
         [] { return Globals()->objSettings->ShowPollWindow(); }},
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.item);
        frmMain* window = Start();
        ASSERT_NE(window, nullptr);
        QAction* item = ViewItem(*window, QLatin1String(panel.item));
        ASSERT_NE(item, nullptr);
        const bool before = panel.panel(*window)->isVisible();
        EXPECT_EQ(item->isChecked(), before);
        item->trigger();
        EXPECT_EQ(panel.panel(*window)->isVisible(), !before);
        EXPECT_EQ(panel.kept(), !before);
        Close(window);

        frmMain* again = Start();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(panel.panel(*again)->isVisible(), !before) << "the choice outlives a restart";
        EXPECT_EQ(ViewItem(*again, QLatin1String(panel.item))->isChecked(), !before);
        ViewItem(*again, QLatin1String(panel.item))->trigger();
        Close(again);
    }
}

// While Ctrl is held the Tools items say what a click then does, and a click does it.
TEST_F(MainWindowTest, TheToolsItemsSayWhatAClickDoesWhileCtrlIsHeld)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    const struct {
        int index;
        const char* standard;
        const char* ctrl;
    } items[] = {
        {0, "&Upload File to Printer...", "&Upload File Directly to Printer..."},
        {4, "&Launch Font Editor", "Tag Management..."},
    };
    QTest::keyPress(window, Qt::Key_Control);
    for (const auto& item : items) {
        ASSERT_NE(ToolsItem(*window, item.index), nullptr) << item.index;
        EXPECT_EQ(ToolsItem(*window, item.index)->text(), QLatin1String(item.ctrl));
    }
    // Clicks while Ctrl is held: the tag manager, and the direct upload's file
    // question from the item and the toolbar's button alike.
    qvtest::ScriptedFileDialogs files;
    QStringList shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown.append(modal->windowTitle());
            modal->close();
        }
    });
    closer.start(10);
    ToolsItem(*window, 4)->trigger();
    ToolsItem(*window, 0)->trigger();
    window->tbrToolbar->findChild<QAction*>(QStringLiteral("Upload"))->trigger();
    closer.stop();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Tag Management")});
    ASSERT_EQ(files.asked.size(), 2);
    for (const platform::FileDialogRequest& request : files.asked)
        EXPECT_EQ(request.title, QStringLiteral("Upload File Directly to Printer"));
    QTest::keyRelease(window, Qt::Key_Control);
    for (const auto& item : items)
        EXPECT_EQ(ToolsItem(*window, item.index)->text(), QLatin1String(item.standard));

    // Ctrl held while another program had the keyboard shows at the window's next tick.
    mdlKeyboardHook::RemoveKeyboardHook();
    const auto tick = [&] { QMetaObject::invokeMethod(window->tmrEnableTimer, "timeout"); };
    QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
    tick();
    EXPECT_EQ(ToolsItem(*window, 4)->text(), QStringLiteral("Tag Management..."));
    QTest::keyRelease(window, Qt::Key_Control, Qt::NoModifier);
    tick();
    EXPECT_EQ(ToolsItem(*window, 4)->text(), QStringLiteral("&Launch Font Editor"));
    mdlKeyboardHook::InstallKeyboardHook();
    Close(window);
}

TEST_F(MainWindowTest, TheConnectionsNoticesShowInTheStatusBar)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    emit window->clsIO->StatusMessage(QStringLiteral("Quorvel is negotiating the parallel port protocol..."));
    EXPECT_EQ(window->StatusText(), QStringLiteral("Quorvel is negotiating the parallel port protocol..."));
    emit window->clsIO->StatusMessage(QString());
    EXPECT_EQ(window->StatusText(), QString());
    Close(window);
}

// The poll button shows what the serial printer has sent without waiting for
// the end of its data.
TEST_F(MainWindowTest, ThePollButtonPostsWhatTheSerialPrinterSentAtOnce)
{
    porttest::PseudoTerminal printer;
    if (printer.SlavePath().isEmpty())
        GTEST_SKIP() << "no pseudo-terminal";
    ASSERT_TRUE(printer.MakeRaw());
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    window->clsIO->CommSettings->LeavePortsOpen = true;
    // The end of the data would be taken a minute after its last byte.
    window->clsIO->CommSettings->ConcatenationTimer = 60000;
    window->clsIO->CommSettings->TransmitPort = printer.SlavePath();
    window->clsIO->ChangePortName(printer.SlavePath());
    ASSERT_EQ(window->clsIO->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    int32_t buffered = 0;
    QByteArray posted;
    QObject::connect(window->clsIO.get(), &clsCommuncation::ConcatSignalData,
                     [&](int32_t code, int32_t) { buffered = code > 0 ? code : buffered; });
    QObject::connect(window->clsIO.get(), &clsCommuncation::DataPost,
                     [&](const QByteArray& data, int32_t length, const QString&) { posted += data.left(length); });
    printer.Write("READY");
    ASSERT_TRUE(porttest::WaitUntil([&] { return buffered >= 5; }));
    ASSERT_TRUE(posted.isEmpty());
    QPushButton* poll = window->findChild<QPushButton*>(QStringLiteral("cmdPollSerial"));
    ASSERT_NE(poll, nullptr);
    // The panel's next refresh offers the button for the serial port set above;
    // a click before it would do nothing.
    ASSERT_TRUE(porttest::WaitUntil([&] { return poll->isEnabled(); }));
    poll->click();
    EXPECT_EQ(posted, QByteArray("READY"));
    window->clsIO->ClosePorts(false);
    Close(window);
}
