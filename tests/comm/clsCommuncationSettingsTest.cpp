#include "comm/clsCommuncationSettings.h"
#include "core/SettingsFile.h"
#include "support/SettingsBranch.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <vector>

namespace {

struct Row {
    const char* key;
    QString defaultText;
    QString storedText; // a value other than the default, as the file holds it
};

// Every key in the order of loading.
std::vector<Row> Rows()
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

class CommunicationSettings : public ::testing::Test {
protected:
    CommunicationSettings() { branch.Bind(settings); }

    qvtest::SettingsBranch branch{"commsettings"};
    clsCommuncationSettings settings;
};

TEST_F(CommunicationSettings, EmptyBranchGivesEveryDefaultAndWritesNothing)
{
    settings.LoadAllSettings();

    const std::vector<Row> rows = Rows();
    ASSERT_EQ(settings.Fields().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(settings.Fields()[i]->Key(), QString::fromLatin1(rows[i].key));
        EXPECT_EQ(qvtest::ValueText(*settings.Fields()[i]), rows[i].defaultText);
    }
    EXPECT_FALSE(QFileInfo::exists(branch.FileName()));
}

TEST_F(CommunicationSettings, StoredValuesAreReadBack)
{
    for (const Row& row : Rows())
        branch.Put(row.key, row.storedText);

    settings.LoadAllSettings();

    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(qvtest::ValueText(qvtest::FieldByKey(settings, row.key)), row.storedText);
    }
}

TEST_F(CommunicationSettings, TextThatDoesNotConvertGivesTheDefault)
{
    const struct {
        const char* key;
        QString stored;
        QString loaded;
    } cases[] = {
        {"BaudRate", "fast", "9600"},
        {"ParReadNeg", "40000", "4"}, // beyond 16 bits
        {"StopBits", "one", "1"},
        {"SNMPDisable", "yes", "False"},
        {"PollEnabled", "", "-1"},
    };
    for (const auto& c : cases)
        branch.Put(c.key, c.stored);

    settings.LoadAllSettings();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(qvtest::ValueText(qvtest::FieldByKey(settings, c.key)), c.loaded);
    }
}

} // namespace
