#pragma once
// The connection object: the one object through which the program talks to a
// printer. It keeps the transmit port, opens and closes every port kind, writes
// blocks and reports to its owner through its signals.

#include "clsCommuncationSettings.h"
#include "clsDetectedPrinter.h"
#include "platform/MessageBox.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class QIODevice;

namespace platform {
class clsPortIO;
}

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
    enum ErrorAnswer : int16_t { AnswerGiveUp = 2, AnswerRetry = 4 };

    static inline const QString kEmulationMode = QStringLiteral("Emulation Mode");

    explicit clsCommuncation(QObject* parent = nullptr);
    ~clsCommuncation() override;

    int32_t BytesWritten = 0;
    bool bolPortIsOpen = false;
    bool CancelPrint = false;
    std::shared_ptr<clsCommuncationSettings> CommSettings;

    // Binds the settings to the shared settings document.
    void SettingsObject(std::shared_ptr<pugi::xml_document> document);

    int32_t CurrentInterface() const { return m_interface; }
    int32_t CurrentBlockSize() const;
    int32_t RequestedBlockSize() const { return CurrentBlockSize(); }
    int32_t GetCurrentReadTimeout() const;
    bool PollEnabled() const { return CommSettings->PollEnabled(); }
    void setPollEnabled(bool enabled) { CommSettings->PollEnabled = enabled; }
    // Switches polling off (false) and back on (true) around work that must not
    // be disturbed; the port is reopened under the new state.
    void TempDisablePolling(bool flag);
    void ResetCancelPrint() { CancelPrint = false; }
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

    // Opening and closing.
    int32_t QueryOpenPorts(bool quiet);
    int32_t ExplicitOpenPorts();
    void ClosePorts(bool explicitClose);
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
    int32_t WriteDataByt(const QByteArray& bytInData, int32_t lngDataLen, bool bolAutomaticallyResetCancelPrint,
                         bool bolNoDoEvents);

    // Shows the message of a connection failure and puts the port back into a
    // known state; AnswerRetry when the user asked to retry.
    int16_t DoError(int32_t code);

    // The port I/O control, for the reading routines and the status displays.
    platform::clsPortIO& PortIO() { return *m_io; }

signals:
    void PortStatusChange();
    void SerialStatusChange(int32_t status);
    void ParallelStatusChange(int32_t status);
    void TCPStatusChange(int32_t state);
    void USBStatusChange(int32_t state);
    // Every block written while the transmit port is "Emulation Mode".
    void EmulationDataOutByt(const QByteArray& data, int32_t length);
    // Immediately before every message box the object shows.
    void BeforeMessageBox();

private:
    enum class PortKind { None, USB, File, Emulation, Driver, TCPIP, Parallel, Serial };
    PortKind KindOf(const QString& portText) const;

    bool OpenWritePort(bool quiet);
    bool OpenSerial(const QString& portText, bool quiet);
    bool OpenParallel(const QString& portText, bool quiet);
    bool OpenTCPIP(const QString& portText, bool quiet);
    bool GiveUp(bool quiet);
    void SetParallelBiDiMode(bool flag);
    bool LowLevelWrite(const QByteArray& data, bool noPump);
    int ShowMessage(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                    const QString& title = QString());
    void Trace(const QString& tag) const;
    void OnPortStatus(int32_t kind, int32_t status);

    std::unique_ptr<platform::clsPortIO> m_io;
    int32_t m_interface = InterfaceNone;
    bool m_fileMode = false;
    QPointer<QIODevice> m_file;
    bool m_parallelReadMode = false;
    bool m_pollingWasOn = false;
};
