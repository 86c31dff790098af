#include "options/GeneralOptions.h"

#include "comm/clsCommuncation.h"
#include "core/GeneralUtilities.h"
#include "core/clsSettings.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFileInfo>

namespace GeneralOptions {

const QList<PortKind>& PortKinds()
{
    static const QList<PortKind> kinds{
        {0, QStringLiteral("Show COM (Serial) Ports")}, {1, QStringLiteral("Show LPT (Parallel) Ports")},
        {2, QStringLiteral("Show USB Printer Ports")},  {3, QStringLiteral("Show Print Spooler Queues")},
        {4, QStringLiteral("Show Emulator")},           {6, QStringLiteral("Show TCP/IP (Network) Ports")},
    };
    return kinds;
}

int32_t HidePortsWith(int32_t hidePorts, int32_t bit, bool shown)
{
    return shown ? mdlGeneral::ClearBit(hidePorts, bit) : mdlGeneral::SetBit(hidePorts, bit);
}

bool SetLeavePortsOpen(clsCommuncation& io, bool leaveOpen)
{
    if (!leaveOpen && io.USBAutoConnect()) {
        const int answer = platform::MsgBox(
            QStringLiteral("USB Autoconnect is currently enabled. USB Autoconnect cannot be used when this option is "
                           "disabled. Select Ok to disable USB autoconnect, or cancel to abort."),
            platform::MsgButtons::OKCancel, platform::MsgIcon::None,
            QStringLiteral("Cannot use USB Auto Connect when Leave Ports Open is disabled"));
        if (answer != platform::vbOK)
            return false;
        io.setUSBAutoConnect(false);
    }
    io.CommSettings->LeavePortsOpen = leaveOpen;
    io.ClosePorts(false);
    static_cast<void>(io.QueryOpenPorts(false));
    return true;
}

void SetForceUSBSerial(clsSettings& settings, clsCommuncation& io, bool force)
{
    const QString device = io.TrueUSBName(false);
    settings.ForceUSBSerial = force;
    static_cast<void>(io.SetUSBTransmitPortBasedOnSetupString(device, true));
}

void OpenFolder(const QString& folder, const std::function<bool(const QString&)>& open)
{
    const QString shown = QDir::toNativeSeparators(folder);
    if (!QFileInfo(folder).isDir())
        platform::MsgBox(QStringLiteral("The folder %1 does not exist.").arg(shown), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
    else if (!open(folder))
        platform::MsgBox(QStringLiteral("The folder %1 could not be opened.").arg(shown), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
}

} // namespace GeneralOptions
