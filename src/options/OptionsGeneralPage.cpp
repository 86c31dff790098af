#include "options/OptionsGeneralPage.h"

#include "comm/clsCommuncation.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsRegistryInterface.h"
#include "core/clsSettings.h"
#include "options/GeneralOptions.h"
#include "options/OptionsContext.h"
#include "options/OptionsControls.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

void OpenFolder(const QString& folder)
{
    GeneralOptions::OpenFolder(
        folder, [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
}

} // namespace

OptionsGeneralPage::OptionsGeneralPage(OptionsContext& context, QWidget* parent)
    : OptionsPage(context, parent),
      chkAutomaticallyConnect(
          Named(new QCheckBox(QStringLiteral("Automatically connect to USB printers")), "chkAutomaticallyConnect")),
      chkSupressHWF(
          Named(new QCheckBox(QStringLiteral("Suppress New Hardware Found Wizard (XP SP3 Only)")), "chkSupressHWF")),
      chkForceUSBSerial(
          Named(new QCheckBox(QStringLiteral("Force USB Serial Number Into Port List")), "chkForceUSBSerial")),
      cmdMigrate(Named(new QPushButton(QStringLiteral("Migrate Registry Settings")), "cmdMigrate")),
      chkAutoPoll(Named(new QCheckBox(QStringLiteral("Automatically read and post pending data (Poll Enabled)")),
                        "chkAutoPoll")),
      chkLeavePortsOpen(Named(new QCheckBox(QStringLiteral("Leave ports open while idle (required if using polling)")),
                              "chkLeavePortsOpen")),
      ChkDisableStatus(
          Named(new QCheckBox(QStringLiteral("Disable parallel port status checking ")), "ChkDisableStatus")),
      chkWin95(Named(new QCheckBox(QStringLiteral("Use alternate method for enumerating ports")), "chkWin95")),
      chkPollBeforeWrite(Named(new QCheckBox(QStringLiteral("Read from parallel port before each write operation")),
                               "chkPollBeforeWrite")),
      fraPortsBar(Named(new QGroupBox(QStringLiteral("Ports Toolbar Button")), "fraPortsBar")),
      lblPorts(Named(new QLabel(QStringLiteral("You can control what types of ports are shown on the Ports toolbar. "
                                               "All ports are always shown in the list in this window.")),
                     "lblPorts")),
      cmdOpenShellToLocalAppData(
          Named(new QPushButton(QStringLiteral("Open Configuration Folder")), "cmdOpenShellToLocalAppData")),
      cmdOpenSharedData(Named(new QPushButton(QStringLiteral("Open Shared Data Folder")), "cmdOpenSharedData"))
{
    auto* pctGeneralContainer = Named(new QWidget, "pctGeneralContainer");
    auto* general = new QVBoxLayout(pctGeneralContainer);
    general->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox* box : {chkAutomaticallyConnect, chkSupressHWF, chkForceUSBSerial})
        general->addWidget(box);
    general->addWidget(cmdMigrate, 0, Qt::AlignLeft);
    for (QCheckBox* box : {chkAutoPoll, chkLeavePortsOpen, ChkDisableStatus, chkWin95, chkPollBeforeWrite})
        general->addWidget(box);

    auto* kinds = new QGridLayout(fraPortsBar);
    const QList<GeneralOptions::PortKind>& portKinds = GeneralOptions::PortKinds();
    for (qsizetype row = 0; row < portKinds.size(); ++row) {
        const int32_t bit = portKinds[row].bit;
        auto* box = new QCheckBox(portKinds[row].caption);
        box->setObjectName(QStringLiteral("chkShowPorts_%1").arg(bit));
        chkShowPorts.insert(bit, box);
        kinds->addWidget(box, int(row % 3), int(row / 3));
        ConnectGated(Context().gate, box, &QCheckBox::toggled, this,
                     [this, bit](bool shown) { chkShowPorts_Click(bit, shown); });
    }
    lblPorts->setWordWrap(true);
    kinds->addWidget(lblPorts, 3, 0, 1, 2);

    auto* folders = new QHBoxLayout;
    folders->addWidget(cmdOpenShellToLocalAppData);
    folders->addWidget(cmdOpenSharedData);
    folders->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pctGeneralContainer);
    layout->addWidget(fraPortsBar);
    layout->addLayout(folders);
    layout->addStretch();

    using Handler = void (OptionsGeneralPage::*)(bool);
    const std::pair<QCheckBox*, Handler> handlers[] = {
        {chkAutomaticallyConnect, &OptionsGeneralPage::chkAutomaticallyConnect_Click},
        {chkSupressHWF, &OptionsGeneralPage::chkSupressHWF_Click},
        {chkForceUSBSerial, &OptionsGeneralPage::chkForceUSBSerial_Click},
        {chkAutoPoll, &OptionsGeneralPage::chkAutoPoll_Click},
        {chkLeavePortsOpen, &OptionsGeneralPage::chkLeavePortsOpen_Click},
        {ChkDisableStatus, &OptionsGeneralPage::ChkDisableStatus_Click},
        {chkWin95, &OptionsGeneralPage::chkWin95_Click},
        {chkPollBeforeWrite, &OptionsGeneralPage::chkPollBeforeWrite_Click},
    };
    for (const auto& [box, handler] : handlers)
        ConnectGated(Context().gate, box, &QCheckBox::toggled, this, std::bind_front(handler, this));
    connect(cmdMigrate, &QPushButton::clicked, this, &OptionsGeneralPage::cmdMigrate_Click);
    connect(cmdOpenShellToLocalAppData, &QPushButton::clicked, this,
            [] { OpenFolder(mdlGeneral::GetConfigurationFolder()); });
    connect(cmdOpenSharedData, &QPushButton::clicked, this, [] { OpenFolder(mdlGeneral::GetSharedDataFolder()); });

    // Whether old settings remain is known before the window first shows; with
    // none the button has nothing to do and is not shown.
    const bool oldSettings = clsRegistryInterface::CheckSettings(Context().globals.SettingsContainer(), false, false);
    cmdMigrate->setEnabled(oldSettings);
    cmdMigrate->setVisible(oldSettings);
    // No hardware wizard pops up on this system.
    chkSupressHWF->setVisible(false);
}

void OptionsGeneralPage::Fill()
{
    const clsSettings& settings = *Context().globals.objSettings;
    clsCommuncation& io = Context().io;
    const clsCommuncationSettings& comm = *io.CommSettings;
    chkAutomaticallyConnect->setChecked(io.USBAutoConnect());
    chkSupressHWF->setChecked(settings.SupressHWW());
    chkForceUSBSerial->setChecked(settings.ForceUSBSerial());
    chkAutoPoll->setChecked(io.PollEnabled());
    chkLeavePortsOpen->setChecked(comm.LeavePortsOpen());
    ChkDisableStatus->setChecked(comm.DisableParallelStatusCheck());
    chkWin95->setChecked(settings.CompatibleMode());
    chkPollBeforeWrite->setChecked(comm.PollBeforeWrite());
    const int32_t hidePorts = settings.HidePorts();
    for (auto box = chkShowPorts.cbegin(); box != chkShowPorts.cend(); ++box)
        box.value()->setChecked((hidePorts & (int32_t(1) << box.key())) == 0);
}

void OptionsGeneralPage::chkShowPorts_Click(int32_t bit, bool shown)
{
    clsSettings& settings = *Context().globals.objSettings;
    settings.HidePorts = GeneralOptions::HidePortsWith(settings.HidePorts(), bit, shown);
}

void OptionsGeneralPage::chkAutomaticallyConnect_Click(bool ticked) { Context().io.setUSBAutoConnect(ticked); }

// There is no new-hardware wizard to suppress here: the choice is only kept.
void OptionsGeneralPage::chkSupressHWF_Click(bool ticked) { Context().globals.objSettings->SupressHWW = ticked; }

void OptionsGeneralPage::chkForceUSBSerial_Click(bool ticked)
{
    GeneralOptions::SetForceUSBSerial(*Context().globals.objSettings, Context().io, ticked);
}

void OptionsGeneralPage::cmdMigrate_Click()
{
    cmdMigrate->setEnabled(clsRegistryInterface::CheckSettings(Context().globals.SettingsContainer(), true, false));
}

void OptionsGeneralPage::chkAutoPoll_Click(bool ticked) { Context().io.setPollEnabled(ticked); }

void OptionsGeneralPage::chkLeavePortsOpen_Click(bool ticked)
{
    if (GeneralOptions::SetLeavePortsOpen(Context().io, ticked))
        return;
    OptionsGate::Closed restoring(Context().gate);
    chkLeavePortsOpen->setChecked(true);
}

void OptionsGeneralPage::ChkDisableStatus_Click(bool ticked)
{
    Context().io.CommSettings->DisableParallelStatusCheck = ticked;
}

void OptionsGeneralPage::chkWin95_Click(bool ticked) { Context().globals.objSettings->CompatibleMode = ticked; }

void OptionsGeneralPage::chkPollBeforeWrite_Click(bool ticked) { Context().io.CommSettings->PollBeforeWrite = ticked; }
