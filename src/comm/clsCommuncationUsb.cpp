// USB printers: the table of those present, opening one, the claim that keeps
// running copies from writing to one printer at once, and auto-connect.

#include "clsCommuncation.h"

#include "core/mdlError.h"
#include "platform/BoundedWait.h"
#include "platform/Ieee1284Id.h"
#include "platform/MessageBox.h"
#include "platform/SystemErrors.h"
#include "platform/UsbClaim.h"

#include <QTimer>

#include <cerrno>

namespace {
// The holder answers a request within one watch tick; a claimant waits this
// long per round before it asks again.
constexpr int32_t kClaimRoundMs = 2000;
constexpr int32_t kClaimPollMs = 10;
// A silent claim (auto-connect, reconnects) gives up after this many rounds.
constexpr int kSilentClaimRounds = 3;

QString SystemText(int err) { return platform::SystemErrorText(platform::WinErrorFromErrno(err)); }

// Failures after which the printer is usually back once its node is opened
// again: it was reset or re-enumerated, or briefly refused the handle.
bool TransientUsbError(int err)
{
    return err == EIO || err == ENODEV || err == ENXIO || err == EBADF || err == EACCES || err == EPERM;
}

// How long a printer that was reset is given before its node is opened again.
constexpr int32_t kUsbReopenPauseMs = 250;
} // namespace

// What the printer's node took stays taken: after a failure only the rest goes,
// over a node opened again, so nothing reaches the printer twice or is skipped,
// and a block with a part missing never counts as delivered.
clsCommuncation::WriteOutcome clsCommuncation::WriteToUsb(const QByteArray& block, bool noPump)
{
    qsizetype sent = 0;
    bool reopened = false;
    // The question below tells why the printer is not there: opening it asks nothing of its own.
    const auto reopen = [&] {
        ClosePorts(false);
        m_io->DelayMs(kUsbReopenPauseMs);
        return OpenWritePort(true) && !CancelPrint();
    };
    // The node of a failed write answers nothing more: Retry opens it again.
    // True when the printer is open again for the rest.
    const auto askAfterFailure = [&](int error) {
        const int32_t code = platform::WinErrorFromErrno(error);
        for (;;) {
            const int answer = ShowMessage(QStringLiteral("Quorvel was not able to send data to the USB Printer. The "
                                                          "error returned was error %1. %2 Please select an available "
                                                          "option.")
                                               .arg(code)
                                               .arg(mdlError::GetErrorText(code)),
                                           platform::MsgButtons::AbortRetryIgnore, platform::MsgIcon::Critical);
            if (answer == platform::vbAbort)
                RequestCancelPrint();
            if (answer != platform::vbRetry)
                return false;
            if (reopen())
                return true;
            if (CancelPrint())
                return false;
        }
    };
    for (;;) {
        Pump(noPump);
        if (CancelPrint())
            break;
        const QByteArray rest = block.mid(sent);
        const int32_t taken = qBound(0, m_io->QueueBytes(rest), int32_t(rest.size()));
        if (taken > 0)
            LogOutput(rest.left(taken));
        sent += taken;
        if (sent == block.size())
            return WriteOutcome::Delivered;
        if (CancelPrint())
            break;
        const int error = m_io->LastUsbWriteError();
        if (error == 0) {
            // The printer took nothing more within the write time limit.
            if (DoError(ErrorWriteFailed) != AnswerRetry || !bolPortIsOpen)
                break;
            continue;
        }
        if (TransientUsbError(error) && !reopened) {
            reopened = true;
            Trace(QStringLiteral("USBRETRY:%1").arg(block.size()));
            if (reopen())
                continue;
            if (CancelPrint())
                break;
        }
        if (!askAfterFailure(error))
            break;
    }
    BytesWritten += int32_t(sent);
    return WriteOutcome::NotDelivered;
}

void clsCommuncation::SetUsbPrinterRoots(platform::UsbPrinterRoots roots) { m_usbRoots = std::move(roots); }

void clsCommuncation::SetUsbClaimFolder(QString folder) { m_usbClaimFolder = std::move(folder); }

QStringList clsCommuncation::CreateUSBHoldingTable(bool suppressNaming)
{
    return mdlError::Trapped(QStringLiteral("clsCommuncation:CreateUSBHoldingTable"), QStringList(), [&] {
        UsbHoldingTable::Namer namer;
        if (!suppressNaming)
            namer = [this](QString& text, QString& guid) { emit USBGiveFriendlyName(text, guid); };
        return m_usbTable.Rebuild(platform::ListUsbPrinters(m_usbRoots), namer);
    });
}

QString clsCommuncation::TrueUSBName(bool bolRefreshList)
{
    if (bolRefreshList)
        CreateUSBHoldingTable(false);
    return m_usbTable.DevicePath(CommSettings->TransmitPort());
}

QString clsCommuncation::TrueUSBParentName(bool bolRefreshList)
{
    if (bolRefreshList)
        CreateUSBHoldingTable(false);
    return m_usbTable.ParentKey(CommSettings->TransmitPort());
}

bool clsCommuncation::SetUSBTransmitPortBasedOnSetupString(const QString& strSetupstring, bool bolRefreshList)
{
    if (NotOwnersCall())
        return false;
    return mdlError::Trapped(QStringLiteral("clsIO.SetUSBTransmitPortBasedOnSetupString"), false, [&] {
        if (bolRefreshList)
            CreateUSBHoldingTable(false);
        const QString port = m_usbTable.PortOfDevice(strSetupstring);
        if (port.isEmpty())
            return false;
        // A printer that has just arrived needs a moment before it takes data.
        Wait(500);
        CommSettings->TransmitPort = port;
        return true;
    });
}

bool clsCommuncation::OpenUSB(const QString& portText, bool quiet)
{
    for (;;) {
        CreateUSBHoldingTable(false);
        const QString devicePath = m_usbTable.DevicePath(portText);
        int error = ENODEV;
        if (!devicePath.isEmpty() && ClaimUSBPort(devicePath, quiet)) {
            error = m_io->OpenUsbPrinter(devicePath, CommSettings->USBWriteTimeout());
            if (error != 0)
                FreeUSBPort();
        }
        if (error == 0) {
            m_interface = InterfaceUSB;
            m_usbWatchTimer->start();
            return true;
        }
        if (quiet)
            return false;
        QString text = QStringLiteral("The selected USB port \"%1\" could not be opened. How would you like to "
                                      "proceed?")
                           .arg(portText);
        if (error == EACCES || error == EPERM)
            text += QStringLiteral("\r\n\r\nThis user may not open %1. Add the user to the 'lp' group (or give the "
                                   "printer a udev rule that lets the user open it), then log in again.")
                        .arg(devicePath);
        if (ShowMessage(text, platform::MsgButtons::RetryCancel, platform::MsgIcon::Exclamation) != platform::vbRetry)
            return false;
    }
}

bool clsCommuncation::ClaimUSBPort(const QString& devicePath, bool silent)
{
    FreeUSBPort();
    const qsizetype slash = devicePath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slash == devicePath.size() - 1)
        return false;
    auto claim = std::make_unique<platform::UsbClaim>(
        m_usbClaimFolder.isEmpty() ? platform::UsbClaim::DefaultFolder() : m_usbClaimFolder, devicePath.mid(slash + 1));
    switch (claim->BeginClaim()) {
    case platform::UsbClaim::Begin::Started:
        break;
    case platform::UsbClaim::Begin::OtherClaimant:
        if (!silent)
            ShowMessage(QStringLiteral("Another application is already trying to claim the specified USB port. "
                                       "Quorvel has given up trying to claim this port."),
                        platform::MsgButtons::OK, platform::MsgIcon::None);
        return false;
    case platform::UsbClaim::Begin::Failed:
        if (!silent)
            ShowMessage(QStringLiteral("Quorvel could not create the mutex to signal it was going to claim the USB "
                                       "port. ") +
                            SystemText(claim->LastError()),
                        platform::MsgButtons::OK, platform::MsgIcon::None);
        return false;
    }
    Trace(QStringLiteral("USBMutex: Claim Event Claimed"));
    bool held = claim->TryHold();
    if (held) {
        Trace(QStringLiteral("USBMutex: Claim USB and Create Event"));
    } else if (claim->LastError() != EWOULDBLOCK) {
        if (!silent)
            ShowMessage(QStringLiteral("Quorvel could not create the mutex to claim the USB port. ") +
                            SystemText(claim->LastError()),
                        platform::MsgButtons::OK, platform::MsgIcon::None);
    } else if (!claim->RequestRelease()) {
        if (!silent)
            ShowMessage(QStringLiteral("Quorvel could not claim the sepcified USB port because the process that has "
                                       "does not support remote freeing of the port. Please close the port in the "
                                       "application and then retry your operation."),
                        platform::MsgButtons::OK, platform::MsgIcon::None);
    } else {
        for (int round = 1; !held; ++round) {
            claim->RequestRelease();
            Trace(QStringLiteral("USBMutex: Signal Claim"));
            platform::BoundedWait wait(kClaimRoundMs);
            wait.WakeEvery(kClaimPollMs);
            if (wait.Until([&] { return claim->TryHold(); })) {
                Trace(QStringLiteral("USBMutex: Claim Successful"));
                held = true;
                break;
            }
            claim->WithdrawRequest();
            if (silent ? round >= kSilentClaimRounds
                       : ShowMessage(QStringLiteral("Quorvel could not claim the sepcified USB port because the "
                                                    "process that has it did not free it when requested. Would you "
                                                    "like to retry?"),
                                     platform::MsgButtons::RetryCancel, platform::MsgIcon::None,
                                     QStringLiteral("Quorvel Could Not Claim USB Port")) != platform::vbRetry)
                break;
        }
    }
    claim->EndClaim();
    Trace(QStringLiteral("USBMutex: Releasing the Claim Mutex"));
    if (held)
        m_usbClaim = std::move(claim);
    return held;
}

void clsCommuncation::FreeUSBPort()
{
    Trace(QStringLiteral("USBMutex: Free the USB Port"));
    if (!m_usbClaim)
        return;
    Trace(QStringLiteral("USBMutex: Free Mutex"));
    m_usbClaim->ReleaseHold();
    m_usbClaim.reset();
}

void clsCommuncation::OnUsbWatch()
{
    // A copy that asks for the printer while work here uses it waits for the work to end.
    if (LockUSB || !m_usbClaim || !m_usbClaim->ReleaseRequested() || m_ownership.Owned())
        return;
    Trace(QStringLiteral("USBMutex: Noticed the signal to free the port"));
    ClosePorts(false);
}

void clsCommuncation::setUSBAutoConnect(bool value)
{
    mdlError::Trapped(QStringLiteral("clsCommuncation:USBAutoConnect"), [&] {
        // Auto-connect keeps the printer open, which only open ports allow.
        if (!CommSettings->LeavePortsOpen())
            value = false;
        CommSettings->USBAutoConnect = value;
        QueryOpenPorts(true);
        if (!value || bolPortIsOpen)
            return;
        CreateUSBHoldingTable(false);
        const QList<UsbHoldingTable::Row> rows = m_usbTable.Rows();
        for (const UsbHoldingTable::Row& row : rows) {
            if (SetUSBTransmitPortBasedOnSetupString(row.devicePath, false)) {
                QueryOpenPorts(false);
                return;
            }
        }
    });
}

bool clsCommuncation::USBAutoConnect() const { return CommSettings->USBAutoConnect(); }

void clsCommuncation::NotifyDeviceGained(const QString& deviceName)
{
    mdlError::Trapped(QStringLiteral("clsCommuncation:NotifyDeviceGained"), [&] {
        // A printer that arrives during work is taken up by the next work.
        if (CommSettings->USBAutoConnect() && !bolPortIsOpen && !m_ownership.Owned() &&
            SetUSBTransmitPortBasedOnSetupString(deviceName, true))
            QueryOpenPorts(false);
    });
}

// A printer that goes shows up in the reads and writes that fail.
void clsCommuncation::NotifyDeviceLost(const QString&) {}

void clsCommuncation::SetUsbPrinterControl(std::unique_ptr<platform::UsbPrinterControl> control)
{
    m_usbControl = std::move(control);
}

QByteArray clsCommuncation::GetUSBPrintIEEE1284IDStringAsByteArray(int32_t handle, int32_t& bytesReturned)
{
    const std::optional<QByteArray> id = m_usbControl->DeviceId(handle);
    bytesReturned = id ? int32_t(id->size()) : 0;
    return id.value_or(QByteArray());
}

QByteArray clsCommuncation::GetUSBLPTStatus(int32_t handle, int32_t& bytesReturned)
{
    bytesReturned = 0;
    const std::optional<uint8_t> status = m_usbControl->LptStatus(handle);
    if (!status)
        return {};
    bytesReturned = 1;
    return QByteArray(1, char(*status));
}

bool clsCommuncation::USBSoftReset(int32_t handle)
{
    if (NotOwnersCall())
        return false;
    return m_usbControl->SoftReset(handle);
}

QString clsCommuncation::GetIEEE1284FormattedNameString(int32_t handle)
{
    int32_t bytesReturned = 0;
    return platform::Ieee1284DisplayName(GetUSBPrintIEEE1284IDStringAsByteArray(handle, bytesReturned));
}

QString clsCommuncation::GetUSBDeviceNameDirect(const QString& HIDNAME)
{
    // A printer another program holds cannot be opened; the ID its driver read at binding still names it.
    for (const platform::UsbPrinterRecord& printer : platform::ListUsbPrinters(m_usbRoots)) {
        if (printer.devicePath == HIDNAME || UsbHoldingTable::InterfacePath(printer) == HIDNAME)
            return platform::Ieee1284DisplayName(printer.deviceId);
    }
    return {};
}
