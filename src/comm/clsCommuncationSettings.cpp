#include "clsCommuncationSettings.h"

#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"

#include <algorithm>
#include <array>

clsCommuncationSettings::clsCommuncationSettings()
    : LogDirectory(*this, "LogDirectory", mdlGeneral::GetConfigurationFolder() + QStringLiteral("Logs"))
{
}

void clsCommuncationSettings::Clone(clsCommuncationSettings& objSettingsObject, bool bolWriteSettings) const
{
    // Through the target's writers in this order, so that its redraws and its
    // SettingChange come in a fixed sequence.
    CloneInto(objSettingsObject, bolWriteSettings,
              {&BaudRate, &ConcatenationTimer, &DataBits, &DisableParallelStatusCheck, &DisablePrinterChecking,
               &Handshaking, &LeavePortsOpen, &Parity, &PollBeforeWrite, &PollEnabled, &PortShifted, &Retries,
               &SaveDriverName, &SavePortName, &SerialReadTimeoutBase, &SerialReadTimeoutMultiplier,
               &SerialTransmitBlockSize, &SerialWriteTimeoutBase, &SerialWriteTimeoutMultiplier, &TCPWriteTimeout,
               &TransmitBlockSize, &TransmitPort, &USBReadBlockSize, &USBReadTimeout, &USBWriteTimeout, &LogDirectory,
               &LogEndDelimFormat, &LogFileSizeLimit, &LogFormat, &LogHexLineDelimFormat, &LogHexLineWidth,
               &LogInDelimFormat, &LogLineCountLimit, &LogMode, &LogNameFormat, &LogOutDelimFormat, &LogDirSizeLimit,
               &USBAutoConnect, &ForceParNeg, &ParReadNeg, &ParWriteNeg, &StopBits, &SetCommunity, &GetCommunity,
               &SNMPRetries, &SNMPTimeout, &SNMPDisable, &USBBuffer, &SerialBuffer, &LogLiveFrameSep,
               // Last, so that saving and restoring the port settings also
               // restores the parallel write timeout.
               &ParalleWriteTimeoutBase});
}

QString clsCommuncationSettings::GetSetting(const QString& strSettingName) const
{
    return objSaverLoader->GS(strSettingName);
}

void clsCommuncationSettings::SettingWritten(const SettingField& field)
{
    if (&field == &PollEnabled) {
        if (EnableSavingOfSettings())
            emit SettingChange(SettingPollEnabled, QVariant(PollEnabled()));
    } else if (RedrawsPortStatus(field)) {
        // Whatever the saving switch: the panel reads the live settings, so a
        // redraw is never wrong.
        clsGlobalObjects* globals = Globals();
        if (globals && globals->objMainWindow)
            globals->objMainWindow->RefreshComStatus();
    }
}

bool clsCommuncationSettings::RedrawsPortStatus(const SettingField& field) const
{
    const std::array<const SettingField*, 6> shownOnPanel{&StopBits,    &Parity,   &DataBits,
                                                          &Handshaking, &BaudRate, &TransmitPort};
    return std::find(shownOnPanel.begin(), shownOnPanel.end(), &field) != shownOnPanel.end();
}
