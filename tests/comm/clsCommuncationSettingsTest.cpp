#include "comm/clsCommuncationSettings.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "support/CoreFixture.h"
#include "support/SettingsObjectTests.h"

#include <QFileInfo>

#include <functional>
#include <limits>
#include <utility>

namespace qvtest {

template <> struct SettingsUnderTest<clsCommuncationSettings> {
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
            {"BaudRate", "fast"}, {"ParReadNeg", "40000"}, // beyond 16 bits
            {"StopBits", "one"},  {"SNMPDisable", "yes"},  {"PollEnabled", ""},
        };
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Communication, SettingsObjectTest, clsCommuncationSettings);

namespace {

// The main window as far as the settings reach it: its port status panel.
class PortStatusPanel : public clsMainWindowServices {
public:
    void AddText(const QString&, const QString&, int16_t, bool, bool, bool, int32_t, int16_t, bool) override {}
    void RefreshComStatus() override
    {
        ++redraws;
        if (onRedraw)
            onRedraw();
    }
    bool QueryUnload() override { return true; }
    void EmergencyExit() override {}

    int redraws = 0;
    std::function<void()> onRedraw;
};

using Rows = SettingsUnderTest<clsCommuncationSettings>;

// Settings bound to their own branch, loaded with every row's stored text.
struct StoredSettings {
    StoredSettings()
    {
        branch.Bind(settings);
        for (const SettingRow& row : Rows::Rows())
            branch.Put(row.key, row.storedText);
        settings.LoadAllSettings();
    }

    SettingsBranch branch{Rows::branch};
    clsCommuncationSettings settings;
};

} // namespace

class CommSettingsTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        Globals()->objMainWindow = &panel;
        branch.Bind(settings);
        Record(settings, changes);
    }

    // Keeps every SettingChange the settings raise.
    static void Record(clsCommuncationSettings& raiser, QList<std::pair<int32_t, QVariant>>& into)
    {
        QObject::connect(&raiser, &clsCommuncationSettings::SettingChange, &raiser,
                         [&into](int32_t setting, const QVariant& value) {
                             into.append({setting, value});
                         });
    }

    PortStatusPanel panel;
    SettingsBranch branch{Rows::branch};
    clsCommuncationSettings settings;
    QList<std::pair<int32_t, QVariant>> changes;
};

TEST_F(CommSettingsTest, OnlyPortSettingsRedrawThePanelOnceStoredAndOnlyPollEnabledIsRaised)
{
    settings.LoadAllSettings();
    StoredSettings source;
    QString key;
    QStringList redrawn;
    panel.onRedraw = [&] {
        redrawn.append(key + " = " + ValueText(FieldByKey(settings, key)) + " | " + branch.TextInFile(key));
    };

    for (size_t i = 0; i < settings.Fields().size(); ++i) {
        key = settings.Fields()[i]->Key();
        source.settings.Fields()[i]->CopyTo(*settings.Fields()[i]);
    }

    EXPECT_EQ(redrawn, QStringList({"StopBits = 1.5 | 1.5", "Parity = Even | Even", "DataBits = 7 | 7",
                                    "Handshaking = XON/XOFF | XON/XOFF", "BaudRate = 115200 | 115200",
                                    "TransmitPort = TCP/IP:10.0.0.5:9100 | TCP/IP:10.0.0.5:9100"}));
    const QList<std::pair<int32_t, QVariant>> expected{{clsCommuncationSettings::SettingPollEnabled, QVariant(false)}};
    EXPECT_EQ(changes, expected);
}

TEST_F(CommSettingsTest, PollEnabledIsRaisedAfterStoringOnlyWhileSaving)
{
    settings.LoadAllSettings();
    QStringList storedWhenRaised;
    QObject::connect(&settings, &clsCommuncationSettings::SettingChange, &settings,
                     [&] { storedWhenRaised.append(branch.TextInFile(QStringLiteral("PollEnabled"))); });

    settings.PollEnabled = false;
    settings.PollEnabled = true;
    settings.setEnableSavingOfSettings(false);
    settings.PollEnabled = false;

    const QList<std::pair<int32_t, QVariant>> expected{{0, QVariant(false)}, {0, QVariant(true)}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(storedWhenRaised, QStringList({"0", "-1"}));
    EXPECT_FALSE(settings.PollEnabled());
    EXPECT_EQ(branch.TextInFile(QStringLiteral("PollEnabled")), QStringLiteral("-1"));
}

TEST_F(CommSettingsTest, PortSettingsRedrawAlsoWhileNotSavingAndWithoutAMainWindow)
{
    settings.BaudRate = 300;
    EXPECT_EQ(panel.redraws, 1);
    EXPECT_FALSE(QFileInfo::exists(branch.FileName())) << "not loaded yet, so nothing is stored";

    Globals()->objMainWindow = nullptr;
    settings.TransmitPort = QStringLiteral("COM2");
    EXPECT_EQ(panel.redraws, 1);
    EXPECT_EQ(settings.BaudRate(), 300);
    EXPECT_EQ(settings.TransmitPort(), QStringLiteral("COM2"));
}

TEST_F(CommSettingsTest, CloneCopiesEverySettingAndKeepsTheTargetsSavingSwitch)
{
    StoredSettings source;
    const struct {
        bool targetSaving;
        bool bolWriteSettings;
    } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "target saving " << c.targetSaving << ", write " << c.bolWriteSettings);
        SettingsBranch targetBranch{Rows::branch};
        clsCommuncationSettings target;
        targetBranch.Bind(target);
        target.LoadAllSettings();
        target.setEnableSavingOfSettings(c.targetSaving);
        QList<std::pair<int32_t, QVariant>> raised;
        Record(target, raised);
        panel.redraws = 0;

        source.settings.Clone(target, c.bolWriteSettings);

        for (const SettingRow& row : Rows::Rows()) {
            SCOPED_TRACE(row.key);
            EXPECT_EQ(ValueText(FieldByKey(target, row.key)), row.storedText);
            if (c.bolWriteSettings) {
                EXPECT_EQ(targetBranch.TextInFile(row.key), row.storedText);
            }
        }
        EXPECT_EQ(QFileInfo::exists(targetBranch.FileName()), c.bolWriteSettings);
        EXPECT_EQ(target.EnableSavingOfSettings(), c.targetSaving);
        EXPECT_EQ(raised.size(), c.bolWriteSettings ? 1 : 0);
        EXPECT_EQ(panel.redraws, 6);
    }
    EXPECT_FALSE(QFileInfo::exists(source.branch.FileName()));
}

TEST_F(CommSettingsTest, GetSettingReadsAnyKeyOfTheBranch)
{
    branch.Put(QStringLiteral("Hidden_TimeoutForUSBCleanup"), QStringLiteral("30"));
    settings.LoadAllSettings();
    settings.BaudRate = 19200;

    EXPECT_EQ(settings.GetSetting(QStringLiteral("Hidden_TimeoutForUSBCleanup")), QStringLiteral("30"));
    EXPECT_EQ(settings.GetSetting(QStringLiteral("BaudRate")), QStringLiteral("19200"));
    EXPECT_EQ(settings.GetSetting(QStringLiteral("NoSuchKey")), QString());
}

TEST_F(CommSettingsTest, LogLiveFrameSepHoldsAnyNonzeroNumberAsTrueAndStoresTheNumberGiven)
{
    settings.LoadAllSettings();
    const struct {
        int32_t given;
        int32_t read;
        const char* stored;
    } cases[] = {{5, -1, "5"}, {0, 0, "0"}, {std::numeric_limits<int32_t>::min(), -1, "-2147483648"}, {-1, -1, "-1"}};
    for (const auto& c : cases) {
        settings.LogLiveFrameSep = c.given;
        EXPECT_EQ(settings.LogLiveFrameSep(), c.read) << c.given;
        EXPECT_EQ(branch.TextInFile(QStringLiteral("LogLiveFrameSep")), QString::fromLatin1(c.stored)) << c.given;
    }
}

} // namespace qvtest
