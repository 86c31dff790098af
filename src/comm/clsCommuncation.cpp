#include "clsCommuncation.h"

#include "IncomingJoiner.h"
#include "clsDataLogger.h"
#include "clsSNMP.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "core/mdlError.h"
#include "platform/CodePage1252.h"
#include "platform/DevicePortIO.h"
#include "platform/UsbClaim.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
constexpr int kParallelReadIntervalMs = 250;
constexpr int kUsbWatchIntervalMs = 20;

QTimer* NewTimer(QObject* owner, int intervalMs = 0)
{
    auto* timer = new QTimer(owner);
    timer->setInterval(intervalMs);
    return timer;
}
} // namespace

clsCommuncation::clsCommuncation(std::unique_ptr<platform::PortIOInterface> io, QObject* parent)
    : QObject(parent),
      CommSettings(std::make_shared<clsCommuncationSettings>()),
      objLogger(std::make_unique<clsDataLogger>()),
      m_io(io ? std::move(io) : std::make_unique<platform::DevicePortIO>()),
      m_joiner(new IncomingJoiner([this] { return ReadPendingData(); },
                                  [this] { return int32_t(CommSettings->ConcatenationTimer()); }, this)),
      m_parReadTimer(NewTimer(this, kParallelReadIntervalMs)),
      m_readinessTimer(NewTimer(this)),
      m_usbWatchTimer(NewTimer(this, kUsbWatchIntervalMs)),
      m_usbControl(std::make_unique<platform::UsbPrinterIoctl>())
{
    connect(m_io.get(), &platform::PortIOInterface::StatusChanged, this, &clsCommuncation::OnPortStatus);
    connect(m_io.get(), &platform::PortIOInterface::DataArrived, this, &clsCommuncation::ProcessPendingData);
    m_io->SetWriteCancel([this] { return CancelPrint(); });
    connect(m_joiner, &IncomingJoiner::Joined, this, &clsCommuncation::PostJoined);
    connect(m_parReadTimer, &QTimer::timeout, this, &clsCommuncation::ProcessPendingData);
    connect(m_readinessTimer, &QTimer::timeout, this, &clsCommuncation::OnReadinessTimeout);
    connect(m_usbWatchTimer, &QTimer::timeout, this, &clsCommuncation::OnUsbWatch);
}

clsCommuncation::~clsCommuncation() = default;

void clsCommuncation::SetNotationConverter(NotationConverter converter)
{
    objLogger = std::make_unique<clsDataLogger>(std::move(converter));
}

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
    case InterfaceSerial:
        return CommSettings->SerialReadTimeoutBase();
    case InterfaceUSB:
        return CommSettings->USBReadTimeout();
    default:
        return 1000;
    }
}

void clsCommuncation::TempDisablePolling(bool flag)
{
    if (NotOwnersCall())
        return;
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
    if (NotOwnersCall())
        return false;
    mdlError::Trapped(QStringLiteral("clsCommuncation:StartupPorts"), [this] {
        // A driver moved off its port by a copy that ended without putting it back.
        (void)bolRestorePorts();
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
    if (NotOwnersCall())
        return false;
    // Closing the program stops output to a network printer at once.
    if (m_interface == InterfaceTCPIP && m_io->UnsentCount() > 0)
        RequestCancelPrint();
    ClosePorts(false);
    (void)bolRestorePorts();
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
    return m_interface == InterfaceSerial || m_interface == InterfaceParallel || m_interface == InterfaceUSB
               ? m_io->PortHandle()
               : -1;
}

int32_t clsCommuncation::SerialStatus() { return m_io->SerialLineState(); }

int32_t clsCommuncation::ParallelStatus() { return m_io->ParallelLineState(); }

int32_t clsCommuncation::TCPStatus() { return m_io->TCPState(); }

void clsCommuncation::AllHandShakingOff()
{
    if (NotOwnersCall())
        return;
    m_io->SetHandshaking(platform::PortIOInterface::HandshakeNone);
}

int32_t clsCommuncation::SetTimeouts(int32_t first, int32_t second)
{
    if (NotOwnersCall())
        return 0;
    return m_io->SetReceiveTimeouts(first, second);
}

bool clsCommuncation::NotOwnersCall()
{
    const QString owner = m_ownership.Refusal();
    if (owner.isEmpty())
        return false;
    emit UseRefused(owner);
    return true;
}

void clsCommuncation::OnPortStatus(int32_t kind, int32_t status)
{
    switch (kind) {
    case platform::PortIOInterface::StatusSerial:
        emit SerialStatusChange(status);
        break;
    case platform::PortIOInterface::StatusParallel:
        emit ParallelStatusChange(status);
        break;
    case platform::PortIOInterface::StatusTCP:
        emit TCPStatusChange(status);
        ProcessPendingData();
        break;
    default:
        break;
    }
}

void clsCommuncation::OnReadinessTimeout()
{
    // The wait belongs to the write under way, whoever is writing.
    const ConnectionOwnership::OwnersTurn turn(m_ownership);
    // A readiness wait has lasted a whole interval: the user decides.
    if (DoError(ErrorWriteFailed) != AnswerRetry) {
        RequestCancelPrint();
        m_readinessTimer->stop();
    }
}

void clsCommuncation::LoadAllSettings()
{
    mdlError::Trapped(QStringLiteral("clsCommuncation:LoadAllSettings"), [&] {
        clsCommuncationSettings& settings = *CommSettings;
        // Through the property: a printer present at the start is taken as one that arrives later.
        setUSBAutoConnect(settings.USBAutoConnect());
        clsDataLogger& logger = *objLogger;
        logger.SetLogDirectory(settings.LogDirectory());
        logger.SetLogNameFormat(settings.LogNameFormat());
        logger.SetHexDelimFormat(settings.LogHexLineDelimFormat());
        logger.HexLineWidth = settings.LogHexLineWidth();
        logger.lngMaxDirSize = settings.LogDirSizeLimit();
        logger.lngMaxLogSize = settings.LogFileSizeLimit();
        logger.lngMaxLineCount = settings.LogLineCountLimit();
        logger.SetLogFormat(settings.LogFormat());
        logger.SetMultiFileForLogMode(settings.LogMode());
        logger.SetRawModeInputDelim(settings.LogInDelimFormat());
        logger.SetRawModeOutputDelim(settings.LogOutDelimFormat());
        logger.SetRawModeRecordDelim(settings.LogEndDelimFormat());
        logger.setUpdateDelimitersWithEachLog(settings.LogLiveFrameSep() != 0);
        LoadSnmpSettings();
        m_snmpAddress.clear();
    });
}

void clsCommuncation::Busy()
{
    if (m_transferDepth++ > 0)
        return;
    m_transfer = true;
    MarkAcknowledged();
    m_countedClock.start();
    objLogger->setCacheMode(true);
}

void clsCommuncation::Idle()
{
    if (m_transferDepth == 0 || --m_transferDepth > 0)
        return;
    // The transfer's own end has asked already where it succeeded; after a
    // failure a stall or loss is reported here, and only what arrived counts.
    (void)WaitForDelivery();
    // Stopped output ends its connection and says what the printer took, also
    // when the printer had caught up by the time of the stop: the printer
    // reads the little a transfer leaves waiting long before a question
    // about the stop is answered.
    if (CancelPrint() && m_interface == InterfaceTCPIP)
        StopTcpOutput();
    m_transfer = false;
    objLogger->PurgeCache();
    objLogger->setCacheMode(false);
}

void clsCommuncation::MarkAcknowledged()
{
    m_acknowledgedMark = m_io->AcknowledgedCount();
    m_toldMark = m_acknowledgedMark;
}

qint64 clsCommuncation::AcknowledgedBytes()
{
    return qMax<qint64>(m_io->AcknowledgedCount() - m_acknowledgedMark, BytesWritten);
}

void clsCommuncation::LogOutput(const QByteArray& data)
{
    const int32_t mode = CommSettings->LogMode();
    if (mode != 0 && mode != 2 && !data.isEmpty())
        objLogger->LogOutput(data, int32_t(data.size()));
}

void clsCommuncation::LogInput(const QByteArray& data)
{
    const int32_t mode = CommSettings->LogMode();
    if (mode >= 2 && mode <= 4 && !data.isEmpty())
        objLogger->LogInput(data, int32_t(data.size()));
}

int clsCommuncation::ShowMessage(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                                 const QString& title, int32_t helpContext)
{
    emit BeforeMessageBox();
    return platform::MsgBox(text, buttons, icon, title, helpContext);
}

bool clsCommuncation::Tracing() const
{
    const clsGlobalObjects* globals = Globals();
    return globals && globals->DebugChecked() && globals->objMainWindow;
}

void clsCommuncation::Trace(const QString& tag) const
{
    if (!Tracing())
        return;
    Globals()->objMainWindow->AddText(QStringLiteral("CLSCOMM:") + tag + QStringLiteral("\r\n"), QString(), 9, true,
                                      false, false, 0, 0, false);
}
