#include "frmMain.h"

#include "comm/NetworkAddress.h"
#include "comm/PortListBuilder.h"
#include "comm/PortOccupiedQuestion.h"
#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"
#include "comm/frmNetwork.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "printer/clsPrinter.h"
#include "printer/mdlUSBIdentification.h"

#include "comm/clsTransferSpeed.h"
#include "core/RaisedError.h"

#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// The kinds HidePorts keeps out of the popup, by bit.
enum HiddenPortBit : int32_t {
    HideSerial = 0,
    HideParallel = 1,
    HideUSB = 2,
    HideDriver = 3,
    HideEmulation = 4,
    HideNetwork = 6
};

const QString kPortRefusal = QStringLiteral("The transmit port cannot be changed");

bool Shown(int32_t hidePorts, HiddenPortBit bit) { return (hidePorts & (1 << bit)) == 0; }

} // namespace

// Rebuilt each time it opens: ports come and go, and the Options change which
// kinds are shown. Only the kinds this build can drive are offered.
void frmMain::FillTransmitPortsMenu()
{
    mnuTransmitPorts->clear();
    const clsSettings& settings = *Globals()->objSettings;
    const int32_t hidePorts = settings.HidePorts();
    const QStringList ports = clsIO->strCreatePortsList(settings.CompatibleMode(), Shown(hidePorts, HideSerial),
                                                        Shown(hidePorts, HideParallel), Shown(hidePorts, HideUSB),
                                                        Shown(hidePorts, HideNetwork), Shown(hidePorts, HideDriver),
                                                        Shown(hidePorts, HideEmulation));
    if (ports.isEmpty()) {
        mnuTransmitPorts->addAction(QStringLiteral("(No ports are available)"))->setEnabled(false);
        AddPortAliases();
        return;
    }
    const QString current = clsIO->CommSettings->TransmitPort;
    for (const QString& port : ports) {
        QAction* item = mnuTransmitPorts->addAction(port);
        item->setCheckable(true);
        if (port == comm::kNetworkDevice) {
            item->setChecked(current.startsWith(NetworkAddress::kTransmitPortPrefix));
            // Asks for an address; the window itself makes it the transmit port.
            connect(item, &QAction::triggered, this, [this] {
                if (RefusedWhileBusy(kPortRefusal))
                    return;
                frmNetwork window(*clsIO, *Globals()->objSettings, this);
                window.exec();
            });
            continue;
        }
        item->setChecked(port == current);
        connect(item, &QAction::triggered, this, [this, port] { SelectTransmitPort(port); });
    }
    AddPortAliases();
}

void frmMain::SelectTransmitPort(const QString& port)
{
    // A job split between two printers is worse than a port chosen again.
    if (RefusedWhileBusy(kPortRefusal))
        return;
    // Storing the port refreshes the port display.
    clsIO->CommSettings->TransmitPort = port;
    clsIO->ChangePortName(port);
}

void frmMain::AskAboutOccupiedPort(const QString& port, const QString& printerName)
{
    const clsCommuncation::PortOccupiedChoice choice = PortOccupiedQuestion::Ask({port, printerName});
    if (choice != clsCommuncation::PortOccupiedChoice::Route) {
        clsIO->ApplyPortOccupiedChoice(choice, port, printerName);
        return;
    }
    const QString former = stbStatus->currentMessage();
    stbStatus->showMessage(QStringLiteral("Moving %1 to %2...").arg(printerName, port));
    stbStatus->repaint();
    clsIO->ApplyPortOccupiedChoice(choice, port, printerName);
    stbStatus->showMessage(former);
}

void frmMain::NameUsbPrinter(QString& text, QString& guid) const
{
    QList<USBPrinterClaim> profiles;
    for (const auto& printer : std::as_const(Globals()->objPrinters))
        profiles.append(
            {printer->PrinterName(), printer->PrinterGUID(), printer->USBVendorID(), printer->USBProductID()});
    const USBPrinterIdentifier identifier(std::move(profiles), Globals()->objSettings->ForceUSBSerial(),
                                          [this](const QString& path) { return clsIO->GetUSBDeviceNameDirect(path); });
    text = identifier.IdentifyUSBPrinter(text, guid);
}

void frmMain::BuildToolbar()
{
    tbrToolbar = addToolBar(QStringLiteral("Toolbar"));
    tbrToolbar->setObjectName(QStringLiteral("tbrToolbar"));
    auto* ports = new QToolButton(tbrToolbar);
    ports->setObjectName(QStringLiteral("Ports"));
    ports->setText(QStringLiteral("Port"));
    ports->setToolTip(QStringLiteral("Select the transmit port"));
    ports->setPopupMode(QToolButton::InstantPopup);
    mnuTransmitPorts = new QMenu(ports);
    connect(mnuTransmitPorts, &QMenu::aboutToShow, this, &frmMain::FillTransmitPortsMenu);
    ports->setMenu(mnuTransmitPorts);
    RefusedDuringWork(tbrToolbar->addWidget(ports));
}

// Negative codes end a concatenation: the meter starts afresh with the next one.
void frmMain::ConcatSignalData(int32_t code, int32_t count)
{
    constexpr int32_t kPiecesPerRate = 6;
    if (code < 0) {
        m_transferSpeed->Clear();
        m_concatPieces = 0;
        return;
    }
    m_transferSpeed->DataIn(count);
    if (++m_concatPieces % kPiecesPerRate != 0)
        return;
    try {
        m_transferSpeed->CalculateCurrentRate();
    } catch (const RaisedError&) {
        // Pieces that came in no measurable time keep the last rate.
    }
    m_rateStatus->setText(QString::number(m_transferSpeed->LastCalculatedRate(), 'f', 1) + QStringLiteral(" kb/s."));
}
