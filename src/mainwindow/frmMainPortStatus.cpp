// The main window's share of the port status and of printer detection: the
// port status panel, kept current while data goes out, with the USB lock, and
// the toolbar's Detect button with the choice it may ask for; the View menu's
// switches of the panel and of the return-data panel.

#include "frmMain.h"

#include "comm/PortStatusText.h"
#include "comm/PrinterDetection.h"
#include "comm/clsCommuncation.h"
#include "core/PickFromList.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "platform/MessageBox.h"
#include "printer/mdlPrinterDecFunctions.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Often enough to follow a transfer, seldom enough to cost nothing.
constexpr int kPortStatusIntervalMs = 250;
constexpr int32_t kEveryInterface = 255;
} // namespace

void frmMain::BuildPortStatusPanel()
{
    m_portStatusText = std::make_unique<PortStatusText>();
    sstPortStatusTabs = new QTabWidget;
    sstPortStatusTabs->setObjectName(QStringLiteral("sstPortStatusTabs"));
    auto* port = new QWidget;
    auto* portLayout = new QFormLayout(port);
    m_portNameStatus = new QLabel;
    m_lineStatus = new QLabel;
    chkLockUSB = new QCheckBox(QStringLiteral("Lock port to this Quorvel instance"));
    chkLockUSB->setObjectName(QStringLiteral("chkLockUSB"));
    chkLockUSB->setChecked(clsIO->LockUSB);
    connect(chkLockUSB, &QCheckBox::toggled, this, [this](bool locked) { clsIO->LockUSB = locked; });
    portLayout->addRow(QStringLiteral("Port:"), m_portNameStatus);
    portLayout->addRow(QStringLiteral("Lines:"), m_lineStatus);
    portLayout->addRow(chkLockUSB);
    cmdPollSerial = new QPushButton(QStringLiteral("Poll Now"));
    cmdPollSerial->setObjectName(QStringLiteral("cmdPollSerial"));
    cmdPollSerial->setToolTip(QStringLiteral("Show what the serial printer has sent so far"));
    auto* pollResult = new QLabel;
    pollResult->setObjectName(QStringLiteral("lblPollResult"));
    pollResult->setWordWrap(true);
    connect(cmdPollSerial, &QPushButton::clicked, this, [this, pollResult] {
        pollResult->setText(PortStatusText::PollOutcome(clsIO->ForceConcat(), clsIO->PollEnabled()));
    });
    portLayout->addRow(cmdPollSerial);
    portLayout->addRow(pollResult);
    auto* transfer = new QWidget;
    auto* transferLayout = new QFormLayout(transfer);
    m_writtenStatus = new QLabel;
    m_writeRateStatus = new QLabel;
    transferLayout->addRow(QStringLiteral("Written:"), m_writtenStatus);
    transferLayout->addRow(QStringLiteral("Rate:"), m_writeRateStatus);
    for (auto [label, name] :
         {std::pair{m_portNameStatus, "lblPortName"}, std::pair{m_lineStatus, "lblLineStates"},
          std::pair{m_writtenStatus, "lblBytesWritten"}, std::pair{m_writeRateStatus, "lblWriteRate"}}) {
        label->setObjectName(QLatin1String(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    sstPortStatusTabs->addTab(port, QStringLiteral("Port"));
    sstPortStatusTabs->addTab(transfer, QStringLiteral("Transfer"));
    sstPortStatusTabs->setCurrentIndex(Globals()->objSettings->SelectedPortStatusTab() == 1 ? 1 : 0);
    connect(sstPortStatusTabs, &QTabWidget::currentChanged, this,
            [](int tab) { Globals()->objSettings->SelectedPortStatusTab = tab; });

    // Long values wrap instead of widening the window the user left; the
    // panel is as tall as what it holds, so nothing in it needs scrolling.
    for (QLabel* value : {m_portNameStatus, m_lineStatus})
        value->setWordWrap(true);
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(sstPortStatusTabs);
    contentLayout->addStretch(1);
    auto* dock = new QDockWidget(QStringLiteral("Port Status"), this);
    dock->setObjectName(QStringLiteral("PortStatusDock"));
    dock->setWidget(content);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->setVisible(Globals()->objSettings->ShowPortStatus());
    // Shown and hidden from the View menu or its own close button; the choice is kept.
    QAction* shown = dock->toggleViewAction();
    shown->setText(QStringLiteral("&Port Status"));
    shown->setObjectName(QStringLiteral("mnuViewPortStatus"));
    TopMenu(QStringLiteral("&View"))->addAction(shown);
    // The window's own hiding at the end of the run is no choice of the user's.
    connect(shown, &QAction::toggled, this, [this](bool on) {
        if (!m_unloaded && Globals())
            Globals()->objSettings->ShowPortStatus = on;
    });

    QAction* returnData = TopMenu(QStringLiteral("&View"))->addAction(QStringLiteral("&Return Data Window"));
    returnData->setObjectName(QStringLiteral("mnuViewReturnData"));
    returnData->setCheckable(true);
    returnData->setChecked(Globals()->objSettings->ShowPollWindow());
    txtReturnData->setVisible(returnData->isChecked());
    connect(returnData, &QAction::toggled, this, [this](bool on) {
        Globals()->objSettings->ShowPollWindow = on;
        txtReturnData->setVisible(on);
    });

    auto* refresh = new QTimer(this);
    refresh->setInterval(kPortStatusIntervalMs);
    connect(refresh, &QTimer::timeout, this, &frmMain::RefreshPortStatusPanel);
    refresh->start();
    RefreshPortStatusPanel();

    QAction* detect = tbrToolbar->addAction(QStringLiteral("Detect"), this, &frmMain::DetectPrinter);
    detect->setObjectName(QStringLiteral("Detect"));
    detect->setToolTip(QStringLiteral("Search the ports for a printer"));
    RefusedDuringWork(detect);
}

void frmMain::RefreshPortStatusPanel()
{
    if (!sstPortStatusTabs->isVisible())
        return;
    m_portStatusText->Refresh(*clsIO);
    m_portNameStatus->setText(m_portStatusText->Port());
    m_lineStatus->setText(m_portStatusText->Lines());
    m_writtenStatus->setText(m_portStatusText->Written());
    m_writeRateStatus->setText(m_portStatusText->Rate());
    chkLockUSB->setChecked(clsIO->LockUSB);
    cmdPollSerial->setEnabled(clsIO->TransmitPortIsSerial());
}

void frmMain::DetectPrinter()
{
    // The search closes the transmit port and opens every other one.
    if (RefusedWhileBusy(kSendRefusal))
        return;
    QList<clsDetectedPrinter> found;
    // Nothing else may touch the ports while they are probed: the progress is
    // modal, and its Cancel ends the search before the next port.
    QProgressDialog progress(QStringLiteral("Searching the ports for a printer..."), QStringLiteral("Cancel"), 0, 0,
                             this);
    progress.setWindowTitle(QStringLiteral("Detect Printer"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setValue(0);
    // A port's own probe stops at the cancel too.
    connect(&progress, &QProgressDialog::canceled, this, [this] { clsIO->RequestCancelPrint(); });
    const QMetaObject::Connection following =
        connect(clsIO.get(), &clsCommuncation::StatusMessage, &progress, [this, &progress](const QString& text) {
            if (!text.isEmpty())
                progress.setLabelText(text);
            QCoreApplication::processEvents();
            if (progress.wasCanceled())
                clsIO->RequestCancelPrint();
        });
    bool cancelled = false;
    {
        const PortWork searching = Working(BusyState::Work::Detect, [&progress] { progress.cancel(); });
        (void)clsIO->AutoDetectPrinter(kEveryInterface, QStringLiteral("*"), false, found);
        disconnect(following);
        cancelled = progress.wasCanceled();
        progress.close();
    }
    // The search's last "Asking ..." does not outlive it.
    SetStatusText(cancelled ? QStringLiteral("Printer detection was cancelled.") : QString());
    if (cancelled)
        return;
    if (found.isEmpty()) {
        platform::MsgBox(QStringLiteral("No printers could be located. Please check the connection. The quorvel does "
                                        "not detect printers on parallel and serial ports that also have printer "
                                        "drivers installed on them."),
                         platform::MsgButtons::OK, platform::MsgIcon::None, QStringLiteral("Quorvel"));
        return;
    }
    int32_t chosen = 0;
    if (found.size() > 1) {
        mdlGeneral::PickListRequest request;
        for (const clsDetectedPrinter& printer : std::as_const(found))
            request.Items << detection::ChoiceText(mdlPrinterDecFunctions::GetPrinterNameFromGUID(printer.strGUID),
                                                   printer);
        request.Prompt = QStringLiteral("More than one printer was detected.\r\nPlease select the printer or "
                                        "communication option you would like to use.");
        request.Caption = QStringLiteral("Multiple Printers Detected");
        request.ShowCancel = true;
        chosen = mdlGeneral::PickFromList(request);
        if (chosen < 0 || chosen >= found.size())
            return;
    }
    clsIO->ConnectDetectedPrinter(found[chosen]);
    RefreshComStatus();
}
