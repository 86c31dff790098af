#pragma once
// The printer connection's settings: port, serial line, parallel negotiation,
// USB and TCP/IP timings, polling, driver port shift, SNMP and the data logger,
// kept in "/Quorvel/commsettings".

#include "core/SettingsNode.h"

#include <QObject>
#include <QVariant>

#include <cstdint>

// Writing StopBits, Parity, DataBits, Handshaking, BaudRate or TransmitPort
// redraws the main window's port status; writing PollEnabled while saving is on
// raises SettingChange.
class clsCommuncationSettings final : public QObject, public SettingsNode {
    Q_OBJECT
public:
    // The Setting argument of SettingChange.
    static constexpr int32_t SettingPollEnabled = 0;

    clsCommuncationSettings();

    // Copies every setting into the target through its writers, each stored at
    // once when bolWriteSettings; the target's own saving switch is kept.
    void Clone(clsCommuncationSettings& objSettingsObject, bool bolWriteSettings) const;
    // The stored text of any key of this branch; empty when the key is missing.
    QString GetSetting(const QString& strSettingName) const;

    // Declared in the order in which LoadAllSettings reads them.
    TextSetting SetCommunity{*this, "SetCommunity", QStringLiteral("gumdrop")};
    TextSetting GetCommunity{*this, "GetCommunity", QStringLiteral("marlin")};
    LongSetting SerialBuffer{*this, "SerialBuffer", 1560};
    LongSetting USBBuffer{*this, "USBBuffer", 256000};
    LongSetting SNMPTimeout{*this, "SNMPTimeout", 1000};
    LongSetting SNMPRetries{*this, "SNMPRetries", 3};
    SingleSetting StopBits{*this, "StopBits", 1.0f};
    BooleanSetting SNMPDisable{*this, "SNMPDisable", false};
    BooleanSetting USBAutoConnect{*this, "USBAutoConnect", false};
    BooleanSetting ForceParNeg{*this, "ForceParNeg", false};
    IntegerSetting ParReadNeg{*this, "ParReadNeg", 4};
    IntegerSetting ParWriteNeg{*this, "ParWriteNeg", 1};
    // 0 off, 1 sent only, 2 received only, 3 both in one file, 4 both in separate files
    LongSetting LogMode{*this, "LogMode", 0};
    TextSetting LogNameFormat{*this, "LogNameFormat", QStringLiteral("Log_<DATE 8>_<TIME 8>")};
    TextSetting LogDirectory;
    // 0 raw, 1 hex, 2 notation, 3 no body
    LongSetting LogFormat{*this, "LogFormat", 1};
    TextSetting LogOutDelimFormat{*this, "LogOutDelimFormat", QStringLiteral("Output:<CR><LF>")};
    TextSetting LogHexLineDelimFormat{*this, "LogHexLineDelimFormat", QStringLiteral("<CR><LF>")};
    TextSetting LogInDelimFormat{*this, "LogInDelimFormat", QStringLiteral("Input:<CR><LF>")};
    TextSetting LogEndDelimFormat{*this, "LogEndDelimFormat", QStringLiteral("<CR><LF>")};
    // Re-expand the frame markers for every record.
    LongFlagSetting LogLiveFrameSep{*this, "LogLiveFrameSep", 0};
    LongSetting LogHexLineWidth{*this, "LogHexLineWidth", 70};
    LongSetting LogFileSizeLimit{*this, "LogFileSizeLimit", 131072}; // bytes, 0 = no limit
    LongSetting LogLineCountLimit{*this, "LogLineCountLimit", 0};    // 0 = no limit
    LongSetting LogDirSizeLimit{*this, "LogDirSizeLimit", 5242880};  // bytes, 0 = no limit
    LongSetting USBWriteTimeout{*this, "USBWriteTimeout", 0};        // ms, 0 = no limit
    LongSetting USBReadTimeout{*this, "USBReadTimeout", 250};
    LongSetting ConcatenationTimer{*this, "ConcatenationTimer", 120};
    LongSetting TCPWriteTimeout{*this, "TCPWriteTimeout", 5000};
    LongSetting USBReadBlockSize{*this, "USBReadBlockSize", 1024};
    LongSetting ParalleWriteTimeoutBase{*this, "ParalleWriteTimeoutBase", 5000};
    LongSetting Retries{*this, "Retries", 0};
    FlagSetting DisableParallelStatusCheck{*this, "DisableParallelStatusCheck", false};
    FlagSetting DisablePrinterChecking{*this, "DisablePrinterChecking", false};
    // The port a printer driver had before it was moved to "FILE:", and that driver.
    TextSetting SavePortName{*this, "PortShiftName", QString()};
    TextSetting SaveDriverName{*this, "PortShiftDriverName", QString()};
    FlagSetting PortShifted{*this, "PortShifting", false};
    FlagSetting PollBeforeWrite{*this, "PollBeforeWrite", false};
    FlagSetting LeavePortsOpen{*this, "LeavePortsOpen", true};
    LongSetting SerialTransmitBlockSize{*this, "SerialTransmitBlockSize", 512};
    LongSetting TransmitBlockSize{*this, "TransmitBlockSize", 8192};
    LongSetting SerialWriteTimeoutMultiplier{*this, "SerialWriteTimeoutMultiplier", 5};
    LongSetting SerialWriteTimeoutBase{*this, "SerialWriteTimeoutBase", 2500};
    LongSetting SerialReadTimeoutMultiplier{*this, "SerialReadTimeoutMultiplier", 5};
    LongSetting SerialReadTimeoutBase{*this, "SerialReadTimeoutBase", 2500};
    TextSetting Parity{*this, "Parity", QStringLiteral("None")};
    LongSetting DataBits{*this, "DataBits", 8};
    TextSetting Handshaking{*this, "Handshaking", QStringLiteral("Hardware (Windows)")};
    LongSetting BaudRate{*this, "BaudRate", 9600};
    TextSetting TransmitPort{*this, "TransmitPort", QString()};
    FlagSetting PollEnabled{*this, "PollEnabled", true};

signals:
    void SettingChange(int32_t Setting, const QVariant& varNewValue);

private:
    void SettingWritten(const SettingField& field) override;
    bool RedrawsPortStatus(const SettingField& field) const;
};
