#pragma once
// The connection object: the one object through which the program talks to a
// printer. It keeps the transmit port, opens and closes every port kind, writes
// blocks and reports to its owner through its signals.

#include "ConnectionOwnership.h"
#include "DeliveryLedger.h"
#include "NotationConverter.h"
#include "PrinterDetection.h"
#include "UsbHoldingTable.h"
#include "clsCommuncationSettings.h"
#include "clsDetectedPrinter.h"
#include "platform/DevicePortIO.h"
#include "platform/MessageBox.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>

class QIODevice;
class QTimer;
class clsDataLogger;
class ExecuteScriptDisplay;
class IncomingJoiner;
class clsSNMP;
namespace platform {
class UsbClaim;
struct SpoolerPrinter;
} // namespace platform

class clsCommuncation final : public QObject {
    Q_OBJECT
public:
    // The kind of the open connection; single bits, stored and compared as numbers.
    enum InterfaceCode : int32_t {
        InterfaceNone = 0,
        InterfaceSerial = 1,
        InterfaceParallel = 2,
        InterfaceUSB = 4,
        InterfaceDriver = 8,
        InterfaceEmulation = 16,
        InterfaceFile = 32,
        InterfaceTCPIP = 64,
    };

    // Answers of QueryOpenPorts and ExplicitOpenPorts.
    enum OpenResult : int32_t { OpenNotTried = 0, OpenDone = 1, OpenFailed = 2 };
    // Failures DoError knows, and its answers.
    enum ConnectionError : int32_t { ErrorOpenFailed = 3, ErrorWriteFailed = 5, ErrorNegotiationFailed = 10 };
    // The help topic of a port that failed to open: the device error a run
    // that needed the port ends with.
    static constexpr int32_t kOpenFailedHelp = 0x1018;
    enum ErrorAnswer : int16_t { AnswerGiveUp = 2, AnswerRetry = 4 };

    static inline const QString kEmulationMode = QStringLiteral("Emulation Mode");
    // What a printer driver's port string puts before the queue's name.
    static inline const QString kDriverPortPrefix = QStringLiteral("DRIVER: ");

    // Without a port I/O control of its own the object drives this machine's ports.
    explicit clsCommuncation(std::unique_ptr<platform::PortIOInterface> io = nullptr, QObject* parent = nullptr);
    ~clsCommuncation() override;

    int32_t BytesWritten = 0;
    bool bolPortIsOpen = false;
    std::shared_ptr<clsCommuncationSettings> CommSettings;
    std::unique_ptr<clsDataLogger> objLogger;
    // The wait display of the script progress window; not owned, may be unset.
    ExecuteScriptDisplay* objWaitDisplay = nullptr;

    // Binds the settings to the shared settings document.
    void SettingsObject(std::shared_ptr<pugi::xml_document> document);
    // Gives the data logger the converter of its file names and markers. The
    // logger starts again from its default names and markers, so the owner hands
    // it in before the settings are loaded; until then nothing is logged.
    void SetNotationConverter(NotationConverter converter);

    int32_t CurrentInterface() const { return m_interface; }
    int32_t CurrentBlockSize() const;
    int32_t RequestedBlockSize() const { return CurrentBlockSize(); }
    // Whether the transmit port names a serial line, open or not.
    bool TransmitPortIsSerial() const { return KindOf(CommSettings->TransmitPort()) == PortKind::Serial; }
    int32_t GetCurrentReadTimeout() const;
    // While on, received data is left for a caller that reads the reply itself.
    void DataHold(bool hold) { m_dataHold = hold; }
    // A transfer begins: log records are queued, and a TCP/IP connection left
    // open takes each block without waiting for the printer to acknowledge it.
    // Idle waits for the printer to take the rest and writes the records.
    // Calls nest: only the outermost pair begins and ends the transfer.
    void Busy();
    void Idle();
    bool InTransfer() const { return m_transfer; }
    // Bytes the printer has taken since the last transfer began: what a
    // network printer acknowledged, blocks not taken whole included, or
    // BytesWritten where that is more.
    [[nodiscard]] qint64 AcknowledgedBytes();
    // Applies the loaded settings to the object and its data logger.
    void LoadAllSettings();
    bool PollEnabled() const { return CommSettings->PollEnabled(); }
    void setPollEnabled(bool enabled);
    // Switches polling off (false) and back on (true) around work that must not
    // be disturbed; the port is reopened under the new state.
    void TempDisablePolling(bool flag);
    // While a run lives its Cancel is the run's: the requests, reads and
    // windows of the run that clear a tool's Cancel when they end leave it
    // set, so a stop pressed during any of them still ends the run.
    class RunsCancel final {
    public:
        explicit RunsCancel(clsCommuncation& connection) : m_connection(connection) { ++m_connection.m_runs; }
        ~RunsCancel() { --m_connection.m_runs; }
        RunsCancel(const RunsCancel&) = delete;
        RunsCancel& operator=(const RunsCancel&) = delete;

    private:
        clsCommuncation& m_connection;
    };
    // Anyone may ask the work on the connection to stop; only the connection
    // clears the request, and while a run lives only the run's end does.
    void RequestCancelPrint() { m_cancelPrint = true; }
    bool CancelPrint() const { return m_cancelPrint; }
    void ResetCancelPrint()
    {
        if (m_runs > 0)
            return;
        m_cancelPrint = false;
        m_openFailed = false;
    }
    // The Cancel was requested because the port failed to open, not by a user.
    bool FailedToOpen() const { return m_openFailed; }
    bool StartupPorts();
    bool ShutDownPorts();
    bool bolIsBiDiAvailable(bool bolDeviceSupportsBiDiParallel) const;
    static QByteArray BytArrayFromString(const QString& text);
    static QString StringFromBytArray(const QByteArray& data);

    // Transmit port strings.
    static QString GetPortName(const QString& portText);
    static int32_t GetInterfaceFromPortName(const QString& portText);
    QString TCP_IP_Addr() const;
    QString TCP_IP_Port() const;
    QString GetFormedPortName() const;
    clsDetectedPrinter GetCurrentConnectionDesc() const;
    // Takes a new transmit port into use; the caller has stored it in TransmitPort.
    void ChangePortName(const QString& NewPortName);
    // Whether the port can be opened; the transmit port is put back afterwards.
    bool bolTryPortName(const QString& portText);
    // The port strings that can be chosen as transmit port, of the kinds selected.
    QStringList strCreatePortsList(bool bolNonStandardEnum, bool BolSelectSerial, bool BolSelectParallel,
                                   bool BolSelectUSB, bool BolSelectNetwork, bool BolSelectDriver,
                                   bool BolSelectEmulation);

    // Opening and closing.
    int32_t QueryOpenPorts(bool quiet);
    // As QueryOpenPorts, but a parallel port whose negotiation fails is kept
    // open this once, whatever ForceParNeg says.
    int32_t QueryOpenPortsWithoutNegotiationRule(bool quiet);
    [[nodiscard]] int32_t ExplicitOpenPorts();
    void ClosePorts(bool explicitClose);
    // Closes the port at the end of what was written: false, with the write
    // failure shown and the run cancelled, when the printer may not have read
    // every byte (bytes the close could not deliver, or a reset in place of
    // the printer's own close).
    [[nodiscard]] bool ClosePortsInOrder();
    // Output goes to the caller's open file (not owned) until ExitFileMode.
    void EnterFileMode(QIODevice* file);
    void ExitFileMode();
    bool FileMode() const { return m_fileMode; }
    int32_t GetPortHandle() const;
    int32_t SerialStatus();
    int32_t ParallelStatus();
    int32_t TCPStatus();
    void AllHandShakingOff();
    int32_t SetTimeouts(int32_t first, int32_t second);
    bool bolPortIsInBiDiMode() const { return m_parallelReadMode; }

    // Writes the first lngDataLen bytes of the block to the transmit port,
    // opening it when needed; 0 = delivered (or nothing to deliver), 1 = not.
    [[nodiscard]] int32_t WriteDataByt(const QByteArray& bytInData, int32_t lngDataLen,
                                       bool bolAutomaticallyResetCancelPrint, bool bolNoDoEvents);
    // Waits until the printer has taken every block of the transfer that a
    // TCP/IP connection took without waiting; 0 = all delivered (or none
    // waiting), 1 = not (a stall or a loss was reported, or the write cancelled).
    [[nodiscard]] int32_t WaitForDelivery();
    // The text in code page 1252; an empty text is not delivered (1).
    [[nodiscard]] int32_t WriteData(const QString& Text, bool bolAutomaticallyResetCancelPrint);
    // Straight to the port I/O control: no checks, no counting, no logging.
    [[nodiscard]] int32_t WriteString(const QString& text);
    // One byte per value: whole numbers 0..255 only.
    QByteArray BuildByteSeq(const QVariantList& values);
    [[nodiscard]] int32_t WriteByteSeq(const QVariantList& values);
    // Whether the printer can take data now; bolNotTestable when the port cannot tell.
    bool ReadyToWrite(bool& bolNotTestable);
    // Waits until clear-to-send has gone off and on again.
    bool WaitForCTSFlipFlop(int32_t timeLimitMs);
    // Whether a copy of Length bytes from offs stays inside bytTarget; a copy
    // that would not is refused and reported, never made.
    bool SafteyCheck(const QByteArray& bytTarget, int32_t offs, int32_t Length);

    // Reading.
    QString ReadTil(const QString& endStr, int32_t endStrLen, int32_t TimeOut, int32_t abortLen);
    int32_t ReadBytes(QByteArray& buffer, int32_t count, int32_t& bytesRead);
    uint8_t ReadByte();
    // Everything held and everything that arrives within the limit (-1: the
    // connection's read limit, written back).
    QByteArray GetAllDataByt(int32_t& timeLimitMs);
    QString GetAllData(int32_t& timeLimitMs);
    QByteArray GetDataBlockByt(int32_t& bytesRead, int32_t requestedLength);
    // Reply rules of WriteDataReplyByt.
    enum ReplyRule : int32_t { ReplyLengthPrefixed = -2, ReplyUntilQuiet = -1 };
    // Writes the request and reads the reply by the rule; 0 = written (the reply
    // may be empty), 1 = not written.
    [[nodiscard]] int32_t WriteDataReplyByt(const QByteArray& bytIn, QByteArray& bytOut, int32_t lngDelayInMs,
                                            int32_t& lngBytesRcvd, int32_t lngRequestType);
    [[nodiscard]] int32_t WriteDataReply(const QString& strIn, QString& strOut, int32_t lngDelayInMs,
                                         int32_t& lngBytesRcvd, int32_t lngRequestType);
    void Sleep(int32_t milliseconds);
    void Wait(int32_t milliseconds);
    bool WaitForData(int32_t milliseconds);
    bool WaitForReady(int32_t milliseconds);
    bool DataAvailableToRead(bool& bolNotTestable);
    bool bolCheckReadReady(bool bolScript);

    // Incoming data.
    // Posts what has come so far at once; returns the bytes it posted.
    int32_t ForceConcat();
    void EmulationDataAvailable(int32_t count);
    void PortCleanup(bool quiet, bool reportEmpty = false);
    int32_t BytesRead() const;

    // USB printers. With LockUSB this copy keeps its printer when another asks for it.
    bool LockUSB = false;
    bool USBAutoConnect() const;
    void setUSBAutoConnect(bool value);
    // The main window passes on the node of each device that arrives or goes.
    void NotifyDeviceGained(const QString& deviceName);
    void NotifyDeviceLost(const QString& deviceName);
    // The node and the USB device of the transmit port's printer; empty when it is none.
    QString TrueUSBName(bool bolRefreshList);
    QString TrueUSBParentName(bool bolRefreshList);
    // Makes the printer at that node the transmit port; false when no such printer is present.
    bool SetUSBTransmitPortBasedOnSetupString(const QString& strSetupstring, bool bolRefreshList);
    // Where printers and the running copies' claims are looked for, and what
    // answers the driver requests; tests put in fixtures and doubles.
    void SetUsbPrinterRoots(platform::UsbPrinterRoots roots);
    void SetUsbClaimFolder(QString folder);
    void SetUsbPrinterControl(std::unique_ptr<platform::UsbPrinterControl> control);
    // The driver's requests on an open printer (handle: GetPortHandle); empty or false when they fail.
    QByteArray GetUSBPrintIEEE1284IDStringAsByteArray(int32_t handle, int32_t& bytesReturned);
    QByteArray GetUSBLPTStatus(int32_t handle, int32_t& bytesReturned);
    bool USBSoftReset(int32_t handle);
    // "Acme K1 (SN:123)" from the printer's IEEE 1284 device ID.
    QString GetIEEE1284FormattedNameString(int32_t handle);
    // The name in the ID of the printer at a node or interface path; empty when none.
    QString GetUSBDeviceNameDirect(const QString& HIDNAME);

    // IEEE 1284 modes and device IDs of a parallel transmit port. The masks
    // hold the mode bits of platform::ParallelMode; a negotiation answers
    // whether the port took the request, and gives the granted masks.
    bool ParallelNegiotateMode(uint16_t& readMask, uint16_t& writeMask, bool& bidirectional);
    bool ParallelGetMode(uint16_t& readMask, uint16_t& writeMask);
    static QString GetParModeDescString(uint16_t mode);
    bool ParallelSet(uint8_t initByte);
    // A script's device-control request to the serial or parallel transmit
    // port, opened for it; empty when it failed or the port has none.
    QByteArray DeviceControl(int32_t code, int32_t value, const QByteArray& input);
    // The ID of the printer on the open parallel port (handle: GetPortHandle);
    // the raw form keeps the printer's length prefix.
    QByteArray GetIEEE1284IDStringAsByteArray(int32_t handle, int32_t& bytesReturned);
    QByteArray GetRawIEEE1284IDStringAsByteArray(int32_t handle, int32_t& bytesReturned);

    // Printer drivers. A queue's port is the COM or LPT name of its serial or
    // parallel device, else its device URI.
    static QString DriverPortText(const QString& deviceUri);
    // The last queue on that port; empty when none.
    QString FindPrinterNameByPort(const QString& portText);
    // More than one queue uses the port.
    bool bolIsPortJuped(const QString& portText);
    // Sends the queue nowhere, so that its port is free, and remembers where it printed.
    bool MoveDriverFromPort(const QString& printerName, const QString& portText);
    // A value of the queue's driver by name; status 0 when it was read, else
    // its Windows error number. A queue that cannot be opened is shown to
    // the user, and status is left alone.
    QString EasyGetPrinterData(const QString& printerName, const QString& valueName, int32_t& status);
    // Puts a moved queue back; true when there was nothing to put back.
    bool bolRestorePorts();
    // False: the program cannot start (the user has been told why). The
    // spooler's queues are the caller's, who may have asked for them ahead.
    bool bolExamineStartupConditions(const QList<platform::SpoolerPrinter>& spoolerQueues);
    // What the user chose when a driver held the port: print through the
    // driver, move the driver off the port, or leave the port alone.
    enum class PortOccupiedChoice { UseDriver, Route, CancelPort };
    void ApplyPortOccupiedChoice(PortOccupiedChoice choice, const QString& portText, const QString& printerName);

    // Printer detection. The composition gives the descriptions that answers are
    // held against, and makes a found printer's profile current.
    std::function<QList<DetectableDescription>()> DetectableDescriptions;
    std::function<bool(const QString& guid)> SelectPrinterProfile;
    // The serial and parallel ports detection probes; none given: this machine's.
    void SetDetectSerialPorts(QStringList ports) { m_detectSerialPorts = std::move(ports); }
    void SetDetectParallelPorts(QStringList ports) { m_detectParallelPorts = std::move(ports); }
    // Searches the kinds of port in the mask (1 serial, 2 parallel, 4 USB, 8
    // printer drivers) for printers the descriptions recognise, without a word
    // to the user; found receives the printers whose GUID passes the filter.
    // With bolConnect the first of them becomes the transmit port and its
    // profile current. True when one passed.
    bool AutoDetectPrinter(int32_t enuDesiredInterface, const QString& strDesiredPrinterGUID, bool bolConnect,
                           QList<clsDetectedPrinter>& colPrinterCollection);
    // Makes the printer's profile current and its port, with its serial
    // settings, the transmit port.
    void ConnectDetectedPrinter(const clsDetectedPrinter& printer);
    // Stores the record's port string as the transmit port, and its serial
    // settings when it holds them (a detected printer on another kind of port
    // holds none); the port in use is left alone.
    void StoreConnectionSettings(const clsDetectedPrinter& printer);

    // SNMP sessions to the printer's address: one with the GET community for
    // reads, one with the SET community for writes. An empty address follows
    // the TCP/IP transmit port.
    void SNMPConnect(const QString& address);
    void SNMPDisconnect();
    // Null before the first SNMPConnect.
    clsSNMP* SNMPObject() const { return m_snmp.get(); }
    int32_t SNMPGetCommunityHandle() const { return m_snmpGetHandle; }
    int32_t SNMPSetCommunityHandle() const { return m_snmpSetHandle; }
    bool SNMPIsConnected() const { return m_snmpGetHandle != 0 && m_snmpSetHandle != 0; }
    QString SNMPCurrentIP() const;
    // The live values; each change reopens the sessions and leaves the settings alone.
    QString SNMPGetCommunity() const { return m_snmpGetCommunity; }
    void setSNMPGetCommunity(const QString& community);
    QString SNMPSetCommunity() const { return m_snmpSetCommunity; }
    void setSNMPSetCommunity(const QString& community);
    int32_t SNMPTimeout() const { return m_snmpTimeout; }
    void setSNMPTimeout(int32_t milliseconds);
    int32_t SNMPRetires() const { return m_snmpRetries; }
    void setSNMPRetires(int32_t count);
    // One ICMP echo to the TCP/IP printer; timeLimitMs becomes the round trip and
    // data the echoed data. The ping status; 0 without sending on other ports.
    int32_t TCP_IP_Ping(int32_t& timeLimitMs, QByteArray& data);

    // Shows the message of a connection failure and puts the port back into a
    // known state; AnswerRetry when the user asked to retry.
    int16_t DoError(int32_t code);
    // The open failure's message: the port and the system's reason.
    QString OpenFailureText() const;

    // The port I/O control, for the reading routines and the status displays.
    platform::PortIOInterface& PortIO() { return *m_io; }

    // The work that owns the connection. A write, close, open, port change or
    // detect from code that is not the owner's does nothing, answers "not
    // delivered" and raises UseRefused.
    ConnectionOwnership& Ownership() { return m_ownership; }

signals:
    void PortStatusChange();
    void SerialStatusChange(int32_t status);
    void ParallelStatusChange(int32_t status);
    void TCPStatusChange(int32_t state);
    void USBStatusChange(int32_t state);
    // Received data for display: caption "Received" or "(Port Cleanup)".
    void DataPost(const QByteArray& data, int32_t length, const QString& caption);
    // Every block written while the transmit port is "Emulation Mode".
    void EmulationDataOutByt(const QByteArray& data, int32_t length);
    // Received data was collected: code = bytes buffered (-1 after a joined
    // post, -32 when a reader took the buffer over), count = bytes of the piece.
    void ConcatSignalData(int32_t code, int32_t count);
    // The owner fills data with up to count reply bytes of the emulator (-1: all).
    void RequestEmulationDataIn(QByteArray& data, int32_t count);
    // The owner sets count to the reply bytes the emulator holds.
    void RequestEmulationBufferUsage(int32_t& count);
    // The owner may give a USB printer (text: its node) a display string and its profile's GUID.
    void USBGiveFriendlyName(QString& text, QString& guid);
    // A serial or parallel port about to be opened is the port of one printer
    // driver; the owner asks the user what to do (the port-occupied dialog).
    void PortOccupied(const QString& portText, const QString& printerName);
    // Immediately before every message box the object shows.
    void BeforeMessageBox();
    // A status-bar text during a long port operation; empty when it is over.
    void StatusMessage(const QString& text);
    // Code that does not own the connection asked to use it; owner is the
    // owning work's sentence.
    void UseRefused(const QString& owner);

private:
    // True, with UseRefused raised, when the code running now does not own the connection.
    bool NotOwnersCall();
    enum class PortKind { None, USB, File, Emulation, Driver, TCPIP, Parallel, Serial };
    PortKind KindOf(const QString& portText) const;

    bool OpenWritePort(bool quiet);
    bool OpenSerial(const QString& portText, bool quiet);
    bool OpenParallel(const QString& portText, bool quiet);
    bool OpenTCPIP(const QString& portText, bool quiet);
    bool OpenUSB(const QString& portText, bool quiet);
    // A printer driver on a serial or parallel port: the user lets the port be
    // opened, takes the driver instead (the port is then open), or gives up.
    enum class PortLending { Free, OpenedOtherwise, Refused };
    PortLending LendPortFromDriver(const QString& port, bool quiet);
    QStringList FindDriverPorts();
    // The printer name of a "DRIVER: " transmit port.
    QString DriverPrinterName() const;
    // Whether the queue is there and, when it is stopped, whether the user lets the job wait in it.
    bool CheckDriverReady(const QString& printerName);
    bool SendDataToDriver(const QString& printerName, const QByteArray& data);
    bool PrinterExists(const QString& printerName);
    bool bolChangePrinterPort(const QString& printerName, const QString& newPort);
    QStringList CreateUSBHoldingTable(bool suppressNaming);
    bool ClaimUSBPort(const QString& devicePath, bool silent);
    void FreeUSBPort();
    // Lets the printer go when another copy asks for it.
    void OnUsbWatch();
    bool GiveUp(bool quiet);
    void SetParallelBiDiMode(bool flag);
    bool LowLevelWrite(const QByteArray& data, bool noPump);
    // Handed: the block counts once the printer has acknowledged it (DeliveryLedger).
    enum class WriteOutcome { Delivered, Handed, NotDelivered };
    WriteOutcome WriteToTcp(const QByteArray& block, bool noPump);
    WriteOutcome WriteToUsb(const QByteArray& block, bool noPump);
    bool DefersDelivery() const;
    // Counts the blocks the printer has taken, all but the last unsent bytes.
    void CountDelivered(qint64 unsent);
    WriteOutcome WriteToSerialOrParallel(const QByteArray& block, bool noPump);
    bool ParallelStatusAllowsWrite(bool noPump);
    bool WriteWithOwnHandshake(const QByteArray& block, bool noPump);
    bool AskTcpReconnect(bool& asked);
    void StopRunAfterTcpLoss();
    // Ends output to the network printer at once (a cancel, a failure not
    // retried): what the system has not sent yet is discarded.
    void StopTcpOutput();
    // A printer that stopped taking bytes: the user may wait again on the
    // same connection while it lives (true); otherwise the output stops.
    bool RetryStalledTcp();
    // A line in the main window's return-data panel.
    void AddPanelLine(const QString& text) const;
    // bytes: not delivered by a close; -1 an unknown amount. A stopped
    // output also tells what the printer acknowledged.
    void ReportUnsentAtClose(int32_t bytes, bool stopped);
    // A transfer, or a block outside one, begins: its count starts here.
    void MarkAcknowledged();
    void Pump(bool noPump) const;
    void LogOutput(const QByteArray& data);
    void LogInput(const QByteArray& data);
    void SetWaitHandshake(bool ticked, bool visible = false);
    void OnReadinessTimeout();
    bool WaitForTest(const QString& label, const char* captionPrefix, int32_t limitMs,
                     bool (clsCommuncation::*test)(bool&));
    bool WaitWithProgress(int32_t limitMs, const std::function<bool()>& done,
                          const std::function<QString(int32_t elapsedMs)>& caption);

    int32_t BytesWaiting();
    void ProcessPendingData();
    // Keeps unasked-data polling away from a reader for its lifetime.
    class ReaderScope;
    int32_t ReadPendingData();
    void PostJoined(const QByteArray& data);
    QByteArray AskEmulator(int32_t count);
    QByteArray ReadReplyFromPort(int32_t requestType);
    QByteArray ReadReplyFromEmulator(int32_t requestType);
    int ShowMessage(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                    const QString& title = QString(), int32_t helpContext = platform::kNoHelp);
    void Trace(const QString& tag) const;
    // For a tag formatted on every block: made only while debugging output is on.
    template <typename MakeTag> void TraceMade(MakeTag makeTag) const
    {
        if (Tracing())
            Trace(makeTag());
    }
    bool Tracing() const;
    void OnPortStatus(int32_t kind, int32_t status);

    ConnectionOwnership m_ownership;
    std::unique_ptr<platform::PortIOInterface> m_io;
    IncomingJoiner* m_joiner;
    QTimer* m_parReadTimer;
    QTimer* m_readinessTimer;
    QTimer* m_usbWatchTimer;
    UsbHoldingTable m_usbTable;
    platform::UsbPrinterRoots m_usbRoots;
    QString m_usbClaimFolder;
    std::unique_ptr<platform::UsbClaim> m_usbClaim;
    std::unique_ptr<platform::UsbPrinterControl> m_usbControl;
    bool m_dataHold = false;
    // Readers waiting inside the port; unasked data is left to them.
    int m_readersActive = 0;
    int32_t m_interface = InterfaceNone;
    bool m_fileMode = false;
    QPointer<QIODevice> m_file;
    bool m_parallelReadMode = false;
    bool m_negotiationRuleWaived = false;
    bool m_pollingWasOn = false;
    // The last close could not deliver everything the system held.
    bool m_closeLostBytes = false;
    bool m_cancelPrint = false;
    bool m_openFailed = false;
    int m_runs = 0;
    // Between the outermost Busy and its Idle.
    bool m_transfer = false;
    // Busy calls not yet ended by Idle: a run nested in a transfer (a tool's
    // conversion) neither restarts its count nor ends it.
    int m_transferDepth = 0;
    DeliveryLedger m_tcpLedger;
    // The printers' acknowledged bytes when the transfer, or the block
    // outside one, began.
    qint64 m_acknowledgedMark = 0;
    // Up to where the panel has told what a stopped output acknowledged.
    qint64 m_toldMark = 0;
    // Since the transfer last counted what the printer has taken.
    QElapsedTimer m_countedClock;
    // The printers one serial port answers for, at the first line setting that gets an answer.
    QList<clsDetectedPrinter> ProbeSerialPort(const QString& port, const QList<DetectableDescription>& descriptions,
                                              bool& cancelled);
    // The printers one parallel port answers for.
    QList<clsDetectedPrinter> ProbeParallelPort(const QString& port, const QList<DetectableDescription>& descriptions,
                                                bool& cancelled);
    // The parallel ports to probe: those no printer driver prints to.
    QStringList DetectParallelPorts();
    // The printers the running printer drivers' device IDs name.
    QList<clsDetectedPrinter> ProbeDrivers(const QList<DetectableDescription>& descriptions);
    QStringList m_detectSerialPorts;
    QStringList m_detectParallelPorts;
    // Copies the SNMP values from the settings and forgets an explicit address.
    void LoadSnmpSettings();
    std::unique_ptr<clsSNMP> m_snmp;
    QString m_snmpAddress;
    QString m_snmpGetCommunity;
    QString m_snmpSetCommunity;
    int32_t m_snmpTimeout = 0;
    int32_t m_snmpRetries = 0;
    int32_t m_snmpGetHandle = 0;
    int32_t m_snmpSetHandle = 0;
};
