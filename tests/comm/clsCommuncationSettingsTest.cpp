#include "comm/clsCommuncationSettings.h"
#include "core/SettingsFile.h"
#include "support/SettingsObjectTests.h"

namespace qvtest {

template <>
struct SettingsUnderTest<clsCommuncationSettings> {
    static constexpr const char* branch = "commsettings";

    static std::vector<SettingRow> Rows()
    {
        return {
            {"SetCommunity", "gumdrop", "public"},
            {"GetCommunity", "marlin", "private"},
            {"SerialBuffer", "1560", "4096"},
            {"USBBuffer", "256000", "1000"},
            {"SNMPTimeout", "1000", "3000"},
            {"SNMPRetries", "3", "1"},
            {"StopBits", "1", "1.5"},
            {"SNMPDisable", "False", "True"},
            {"USBAutoConnect", "False", "True"},
            {"ForceParNeg", "False", "True"},
            {"ParReadNeg", "4", "-2"},
            {"ParWriteNeg", "1", "16"},
            {"LogMode", "0", "3"},
            {"LogNameFormat", "Log_<DATE 8>_<TIME 8>", "Trace_<TIME 8>"},
            {"LogDirectory", mdlGeneral::GetConfigurationFolder() + "Logs", "/var/tmp/logs"},
            {"LogFormat", "1", "2"},
            {"LogOutDelimFormat", "Output:<CR><LF>", "TX "},
            {"LogHexLineDelimFormat", "<CR><LF>", "<LF>"},
            {"LogInDelimFormat", "Input:<CR><LF>", "RX "},
            {"LogEndDelimFormat", "<CR><LF>", ""},
            {"LogLiveFrameSep", "0", "-1"},
            {"LogHexLineWidth", "70", "132"},
            {"LogFileSizeLimit", "131072", "0"},
            {"LogLineCountLimit", "0", "500"},
            {"LogDirSizeLimit", "5242880", "2147483647"},
            {"USBWriteTimeout", "0", "750"},
            {"USBReadTimeout", "250", "100"},
            {"ConcatenationTimer", "120", "60"},
            {"TCPWriteTimeout", "5000", "9000"},
            {"USBReadBlockSize", "1024", "64"},
            {"ParalleWriteTimeoutBase", "5000", "8000"},
            {"Retries", "0", "2"},
            {"DisableParallelStatusCheck", "0", "-1"},
            {"DisablePrinterChecking", "0", "-1"},
            {"PortShiftName", "", "LPT1:"},
            {"PortShiftDriverName", "", "Label Printer"},
            {"PortShifting", "0", "-1"},
            {"PollBeforeWrite", "0", "-1"},
            {"LeavePortsOpen", "-1", "0"},
            {"SerialTransmitBlockSize", "512", "128"},
            {"TransmitBlockSize", "8192", "4096"},
            {"SerialWriteTimeoutMultiplier", "5", "7"},
            {"SerialWriteTimeoutBase", "2500", "1000"},
            {"SerialReadTimeoutMultiplier", "5", "9"},
            {"SerialReadTimeoutBase", "2500", "1500"},
            {"Parity", "None", "Even"},
            {"DataBits", "8", "7"},
            {"Handshaking", "Hardware (Windows)", "XON/XOFF"},
            {"BaudRate", "9600", "115200"},
            {"TransmitPort", "", "TCP/IP:10.0.0.5:9100"},
            {"PollEnabled", "-1", "0"},
        };
    }

    static std::vector<UnconvertibleText> Unconvertible()
    {
        return {
            {"BaudRate", "fast"},
            {"ParReadNeg", "40000"}, // beyond 16 bits
            {"StopBits", "one"},
            {"SNMPDisable", "yes"},
            {"PollEnabled", ""},
        };
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Communication, SettingsObjectTest, clsCommuncationSettings);

} // namespace qvtest
