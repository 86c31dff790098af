#include "clsCommuncation.h"

#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "core/mdlError.h"
#include "platform/CodePage1252.h"
#include "platform/clsPortIO.h"

#include <QCoreApplication>

clsCommuncation::clsCommuncation(QObject* parent)
    : QObject(parent),
      CommSettings(std::make_shared<clsCommuncationSettings>()),
      m_io(std::make_unique<platform::clsPortIO>())
{
    connect(m_io.get(), &platform::clsPortIO::StatusChanged, this, &clsCommuncation::OnPortStatus);
}

clsCommuncation::~clsCommuncation() = default;

void clsCommuncation::SettingsObject(std::shared_ptr<pugi::xml_document> document)
{
    if (Globals())
        Globals()->objXMLSettings = document;
    CommSettings->SettingsObject(std::move(document));
}

int32_t clsCommuncation::CurrentBlockSize() const
{
    return m_interface == InterfaceSerial ? CommSettings->SerialTransmitBlockSize() : CommSettings->TransmitBlockSize();
}

int32_t clsCommuncation::GetCurrentReadTimeout() const
{
    switch (m_interface) {
    case InterfaceSerial: return CommSettings->SerialReadTimeoutBase();
    case InterfaceUSB: return CommSettings->USBReadTimeout();
    default: return 1000;
    }
}

void clsCommuncation::TempDisablePolling(bool flag)
{
    bool changed = false;
    if (!flag) {
        m_pollingWasOn = CommSettings->PollEnabled();
        if (m_pollingWasOn) {
            CommSettings->PollEnabled = false;
            changed = true;
        }
    } else if (m_pollingWasOn) {
        CommSettings->PollEnabled = true;
        changed = true;
    }
    if (changed) {
        ClosePorts(false);
        QueryOpenPorts(false);
        ResetCancelPrint();
    }
}

bool clsCommuncation::StartupPorts()
{
    mdlError::Trapped(QStringLiteral("clsCommuncation:StartupPorts"), [this] {
        if (QueryOpenPorts(true) == OpenNotTried)
            emit PortStatusChange();
        ResetCancelPrint();
        emit SerialStatusChange(m_io->SerialLineState());
        emit TCPStatusChange(m_io->TCPState());
        emit ParallelStatusChange(m_io->ParallelLineState());
        emit USBStatusChange(0);
    });
    return true;
}

bool clsCommuncation::ShutDownPorts()
{
    ClosePorts(false);
    return true;
}

bool clsCommuncation::bolIsBiDiAvailable(bool bolDeviceSupportsBiDiParallel) const
{
    if (m_interface == InterfaceDriver)
        return false;
    return m_interface != InterfaceParallel || bolDeviceSupportsBiDiParallel;
}

QByteArray clsCommuncation::BytArrayFromString(const QString& text) { return platform::ToCp1252(text); }

QString clsCommuncation::StringFromBytArray(const QByteArray& data) { return platform::FromCp1252(data); }

int32_t clsCommuncation::GetPortHandle() const
{
    return m_interface == InterfaceSerial || m_interface == InterfaceParallel ? m_io->PortHandle() : -1;
}

int32_t clsCommuncation::SerialStatus() { return m_io->SerialLineState(); }

int32_t clsCommuncation::ParallelStatus() { return m_io->ParallelLineState(); }

int32_t clsCommuncation::TCPStatus() { return m_io->TCPState(); }

void clsCommuncation::AllHandShakingOff() { m_io->SetHandshaking(platform::clsPortIO::HandshakeNone); }

int32_t clsCommuncation::SetTimeouts(int32_t first, int32_t second) { return m_io->SetReceiveTimeouts(first, second); }

void clsCommuncation::OnPortStatus(int32_t kind, int32_t status)
{
    switch (kind) {
    case platform::clsPortIO::StatusSerial: emit SerialStatusChange(status); break;
    case platform::clsPortIO::StatusParallel: emit ParallelStatusChange(status); break;
    case platform::clsPortIO::StatusTCP: emit TCPStatusChange(status); break;
    default: break;
    }
}

int clsCommuncation::ShowMessage(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                                 const QString& title)
{
    emit BeforeMessageBox();
    return platform::MsgBox(text, buttons, icon, title);
}

void clsCommuncation::Trace(const QString& tag) const
{
    clsGlobalObjects* globals = Globals();
    if (!globals || !globals->DebugChecked() || !globals->objMainWindow)
        return;
    globals->objMainWindow->AddText(QStringLiteral("CLSCOMM:") + tag + QStringLiteral("\r\n"), QString(), 9, true,
                                    false, false, 0, 0, false);
}
