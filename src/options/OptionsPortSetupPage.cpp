#include "options/OptionsPortSetupPage.h"

#include "accessory/clsREOManager.h"
#include "accessory/clsREOObject.h"
#include "comm/clsCommuncation.h"
#include "comm/frmNetwork.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/mdlError.h"
#include "editor/frmEdit.h"
#include "options/CommOptionsPanel.h"
#include "options/OptionsContext.h"
#include "options/OptionsControls.h"
#include "options/OptionsMainWindow.h"
#include "options/ParallelModesPanel.h"
#include "options/PortAliasPanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace PortSetupChoices;

namespace {

const QString kAliasGroup = QStringLiteral("Port Aliases");

QComboBox* NewList(const char* name, bool editable = false)
{
    auto* list = new QComboBox;
    list->setObjectName(QLatin1String(name));
    list->setEditable(editable);
    // Typed text is no entry: only a chosen entry is stored.
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

} // namespace

OptionsPortSetupPage::OptionsPortSetupPage(OptionsContext& context, QWidget* parent)
    : OptionsPage(context, parent),
      fraPortSetup(Named(new QGroupBox(QStringLiteral("Port Setup")), "fraPortSetup")),
      cboTransmit(NewList("cboTransmit")),
      fraComm(Named(new QGroupBox(QStringLiteral("Serial Port Settings")), "fraComm")),
      cboBaudRate(NewList("cboBaudRate", true)),
      cboDataBits(NewList("cboDataBits")),
      cboParity(NewList("cboParity")),
      cboStopBits(NewList("cboStopBits")),
      cboTFlowControl(NewList("cboTFlowControl")),
      fraNetwork(Named(new QGroupBox(QStringLiteral("Network Device")), "fraNetwork")),
      cmbAddress(NewList("cmbAddress", true)),
      txtPort(Named(new QLineEdit, "txtPort")),
      cmdPing(Named(new QPushButton(QStringLiteral("Ping")), "cmdPing")),
      cmdNetConnect(Named(new QPushButton(QStringLiteral("Set and Connect")), "cmdNetConnect")),
      lblPing(Named(new QLabel(QStringLiteral("Press the 'Ping' button to ping the above address.")), "lblPing")),
      parallelModes(new ParallelModesPanel(context)),
      commOptions(new CommOptionsPanel(context)),
      aliases(new PortAliasPanel(context)),
      m_serialBoxes{{{SerialBox::BaudRate, cboBaudRate},
                     {SerialBox::DataBits, cboDataBits},
                     {SerialBox::Parity, cboParity},
                     {SerialBox::StopBits, cboStopBits},
                     {SerialBox::FlowControl, cboTFlowControl}}}
{
    cboTransmit->setToolTip(QStringLiteral("Select the port to which printer data will be transmitted"));
    auto* portSetup = new QVBoxLayout(fraPortSetup);
    portSetup->addWidget(cboTransmit);

    auto* serial = new QFormLayout(fraComm);
    serial->addRow(QStringLiteral("Baud Rate:"), cboBaudRate);
    serial->addRow(QStringLiteral("Data Bits:"), cboDataBits);
    serial->addRow(QStringLiteral("Parity:"), cboParity);
    serial->addRow(QStringLiteral("Stop Bits:"), cboStopBits);
    serial->addRow(QStringLiteral("Flow Control:"), cboTFlowControl);
    for (const auto& [box, list] : m_serialBoxes) {
        list->addItems(Entries(box));
        connect(list, &QComboBox::activated, this, [this, box](int index) { SerialBoxChosen(box, index); });
    }

    lblPing->setWordWrap(true);
    auto* address = new QFormLayout;
    address->addRow(QStringLiteral("Network Address:"), cmbAddress);
    address->addRow(QStringLiteral("Port:"), txtPort);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPing);
    buttons->addWidget(cmdNetConnect);
    buttons->addStretch();
    auto* network = new QVBoxLayout(fraNetwork);
    network->addLayout(address);
    network->addLayout(buttons);
    network->addWidget(lblPing);

    auto* left = new QVBoxLayout;
    left->addWidget(fraPortSetup);
    left->addWidget(fraComm);
    left->addWidget(parallelModes);
    left->addWidget(fraNetwork);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(commOptions);
    right->addWidget(aliases);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    connect(cboTransmit, &QComboBox::activated, this, &OptionsPortSetupPage::cboTransmit_Click);
    connect(cmdNetConnect, &QPushButton::clicked, this,
            [this] { static_cast<void>(NetworkWindow()->Validate(cmbAddress, txtPort)); });
    connect(cmdPing, &QPushButton::clicked, this, [this] { NetworkWindow()->Ping(cmbAddress, lblPing); });
    connect(aliases, &PortAliasPanel::AliasesChanged, this,
            [this] { mdlError::Trapped(QStringLiteral("Options:SSTab1.Click"), [this] { Refresh(); }); });
    connect(aliases, &PortAliasPanel::HideOptionsRequested, this, &OptionsPortSetupPage::HideOptionsRequested);
}

OptionsPortSetupPage::~OptionsPortSetupPage() = default;

void OptionsPortSetupPage::Fill()
{
    parallelModes->lblMessage->clear();
    parallelModes->ShowParallelModes();
    commOptions->Clear();
    aliases->Fill();
}

void OptionsPortSetupPage::Shown(int) { Refresh(); }

// Showing the page never stores: a port that is missing now (a printer
// unplugged, a port closed) stays the user's choice until the user chooses another.
void OptionsPortSetupPage::Refresh()
{
    OptionsGate::Closed refreshing(Context().gate);
    const QStringList ports = Context().io.strCreatePortsList(Context().globals.objSettings->CompatibleMode(), true,
                                                              true, true, true, true, true);
    const TransmitPortList list = BuildTransmitPortList(ports, PortAliases());
    Context().colAliasEntries = list.aliases;
    cboTransmit->clear();
    cboTransmit->addItems(list.entries);
    cboTransmit->setEnabled(!ports.isEmpty());
    cboTransmit->setCurrentIndex(
        ports.isEmpty() ? 0 : cboTransmit->findText(ShownEntry(Context().io.CommSettings->TransmitPort())));
    ShowSerialSettings();
    aliases->PortChosen(int32_t(cboTransmit->currentIndex()));
    ShowPortView(ports.isEmpty() ? QString() : cboTransmit->currentText());
}

void OptionsPortSetupPage::cboTransmit_Click(int index)
{
    if (!Context().gate.IsOpen())
        return;
    mdlError::Trapped(QStringLiteral("Options:cboTransmit.Click"), [&] {
        aliases->PortChosen(index);
        if (const std::shared_ptr<clsREOObject> alias = Context().colAliasEntries.value(index)) {
            ShowFrame(PortFrame::None);
            commOptions->Clear();
            if (auto* editor = dynamic_cast<frmEdit*>(alias->EditForm()))
                Context().mainWindow.RunREOObject(*editor);
            return;
        }
        const QString text = cboTransmit->itemText(index);
        if (text == kNetworkEntry) {
            // Nothing is stored until the address is set.
            ShowFrame(PortFrame::Network);
            ShowNetworkAddress();
            commOptions->LoadCommOptions(clsCommuncation::InterfaceTCPIP);
            return;
        }
        clsCommuncationSettings& settings = *Context().io.CommSettings;
        if (text == kNoneEntry) {
            Context().io.ClosePorts(false);
            settings.TransmitPort = QString();
        } else {
            settings.TransmitPort = text;
            Context().io.ChangePortName(text);
            if (settings.TransmitPort() != text) {
                OptionsGate::Closed showing(Context().gate);
                cboTransmit->setCurrentIndex(cboTransmit->findText(settings.TransmitPort()));
            }
        }
        ShowPortView(cboTransmit->currentText());
        emit TransmitPortChanged();
    });
}

void OptionsPortSetupPage::SerialBoxChosen(SerialBox box, int index)
{
    if (!Context().gate.IsOpen())
        return;
    Store(box, int32_t(index), *Context().io.CommSettings);
    Context().io.ClosePorts(false);
    Context().io.QueryOpenPorts(false);
}

void OptionsPortSetupPage::ShowPortView(const QString& listText)
{
    const PortView view = ViewOf(listText, Context().io.CommSettings->TransmitPort());
    ShowFrame(view.frame);
    if (view.optionsKind == 0)
        commOptions->Clear();
    else
        commOptions->LoadCommOptions(view.optionsKind);
    if (view.frame == PortFrame::Network)
        ShowNetworkAddress();
    else if (view.frame == PortFrame::Parallel)
        parallelModes->TestParallelNegotiation();
}

void OptionsPortSetupPage::ShowFrame(PortFrame frame)
{
    fraComm->setVisible(frame == PortFrame::Serial);
    parallelModes->setVisible(frame == PortFrame::Parallel);
    fraNetwork->setVisible(frame == PortFrame::Network);
}

void OptionsPortSetupPage::ShowSerialSettings()
{
    const clsCommuncationSettings& settings = *Context().io.CommSettings;
    for (const auto& [box, list] : m_serialBoxes) {
        const QString shown = ShownText(box, settings);
        if (list->isEditable())
            list->setEditText(shown);
        else if (const int index = list->findText(shown); index >= 0)
            list->setCurrentIndex(index);
    }
}

void OptionsPortSetupPage::ShowNetworkAddress()
{
    cmbAddress->clear();
    NetworkWindow()->SetupBoxes(cmbAddress, txtPort);
}

QList<std::shared_ptr<clsREOObject>> OptionsPortSetupPage::PortAliases() const
{
    clsREOManager* manager = Context().reoManager;
    if (!manager)
        return {};
    for (const auto& entry : manager->RegisteredObjects())
        if (entry->strGroupKey() == kAliasGroup)
            return manager->OrderedList(kAliasGroup);
    return {};
}

std::unique_ptr<frmNetwork> OptionsPortSetupPage::NetworkWindow() const
{
    return std::make_unique<frmNetwork>(Context().io, *Context().globals.objSettings);
}
