// The advanced communication options: the rows each port kind offers, the
// checks of a typed value, and what a stored value reaches.

#include "OptionsFixture.h"

#include "comm/clsCommuncationSettings.h"
#include "options/CommOptionTable.h"
#include "options/CommOptionsPanel.h"
#include "options/OptionsPortSetupPage.h"
#include "options/PortSetupChoices.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class CommOptionsTest : public OptionsFixture {
protected:
    // The panel of the Port Setup page, filled for the port as the port choice fills it.
    CommOptionsPanel& PanelFor(const QString& port)
    {
        UsePort(port, false);
        CommOptionsPanel& panel = *Open(frmOptions::TabPortSetup).portSetupPage->commOptions;
        panel.LoadCommOptions(CommOptions::KindOfPort(port));
        return panel;
    }
    static void Select(CommOptionsPanel& panel, const QString& label)
    {
        const QList<QTreeWidgetItem*> rows = panel.lstCommOptions->findItems(label, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << label.toStdString();
        panel.lstCommOptions->setCurrentItem(rows[0]);
    }
    static void Type(CommOptionsPanel& panel, const QString& text)
    {
        panel.txtValue->setText(text);
        QTest::mouseClick(panel.cmdSet, Qt::LeftButton);
    }
    static QString Cell(const CommOptionsPanel& panel) { return panel.lstCommOptions->currentItem()->text(1); }
    static QStringList Keys(int32_t kind)
    {
        QStringList keys;
        for (const CommOption* option : CommOptions::RowsFor(kind))
            keys << QString::fromLatin1(option->key);
        return keys;
    }
};

TEST_F(CommOptionsTest, EachPortKindOffersItsOwnRowsInTableOrder)
{
    const struct {
        const char* port;
        QStringList keys;
    } cases[] = {
        {"COM1:",
         {"Retries", "SerialReadTimeoutBase", "SerialWriteTimeoutBase", "SerialTransmitBlockSize",
          "ConcatenationTimer"}},
        {"LPT1:", {"Retries", "ParalleWriteTimeoutBase", "TransmitBlockSize", "ConcatenationTimer"}},
        {"USB Printer: Acme K1 (SN:1)",
         {"TransmitBlockSize", "USBReadBlockSize", "USBReadTimeout", "USBWriteTimeout", "ConcatenationTimer"}},
        {"TCP/IP:10.0.0.5:9100",
         {"Retries", "TransmitBlockSize", "TCPWriteTimeout", "SNMPTimeout", "SNMPRetries", "GetCommunity",
          "SetCommunity", "ConcatenationTimer"}},
        {"DRIVER: Label Printer", {}},
        {"Emulation Mode", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Keys(CommOptions::KindOfPort(QString::fromLatin1(c.port))), c.keys) << c.port;
    for (const int32_t kind : {clsCommuncation::InterfaceDriver, clsCommuncation::InterfaceEmulation,
                               clsCommuncation::InterfaceFile, clsCommuncation::InterfaceNone})
        EXPECT_TRUE(Keys(kind).isEmpty()) << kind;
}

TEST_F(CommOptionsTest, ChoosingTheNetworkEntryOffersTheNetworkRowsWhicheverPortIsStored)
{
    UsePort(QStringLiteral("COM1:"), false);
    OptionsPortSetupPage& page = *Open(frmOptions::TabPortSetup).portSetupPage;
    const int network = page.cboTransmit->findText(PortSetupChoices::kNetworkEntry);
    ASSERT_GE(network, 0);
    page.cboTransmit->setCurrentIndex(network);
    emit page.cboTransmit->activated(network);
    QStringList labels;
    for (int i = 0; i < page.commOptions->lstCommOptions->topLevelItemCount(); ++i)
        labels << page.commOptions->lstCommOptions->topLevelItem(i)->text(0);
    QStringList expected;
    for (const CommOption* option : CommOptions::RowsFor(clsCommuncation::InterfaceTCPIP))
        expected << QString::fromLatin1(option->label);
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(connection->CommSettings->TransmitPort(), QStringLiteral("COM1:")) << "nothing is stored yet";
}

TEST_F(CommOptionsTest, AValueIsTakenOnlyAsAWholePlainNumberWithinTheRowsRange)
{
    const QString retries = QStringLiteral("The valid range for this value is 0 to 32. Pease check your entry.");
    const QString community = QStringLiteral(
        "This field must be less than 32 characters, and may only contain alphanumeric characters, the '-' "
        "character and the '_' character. Please check your entry.");
    const QString blockSize = QStringLiteral("The valid range for this value is 1 to 65,535. Please check your entry.");
    const struct {
        const char* key;
        QString text;
        bool taken;
    } cases[] = {
        {"Retries", "32", true},
        {"Retries", "33", false},
        {"Retries", "-1", false},
        {"Retries", "2.5", true},
        {"Retries", " 12 ", true},
        {"Retries", "+7", true},
        {"Retries", "", false},
        {"Retries", "abc", false},
        {"Retries", "12abc", false},
        {"Retries", "1e1", false},
        {"Retries", "&H10", false},
        {"TransmitBlockSize", "1,000", false},
        {"TransmitBlockSize", "0", false},
        {"TransmitBlockSize", "65535", true},
        {"TransmitBlockSize", "65536", false},
        {"TransmitBlockSize", "99999999999", false},
        {"SerialTransmitBlockSize", "0", false},
        {"USBReadBlockSize", "0", false},
        {"USBReadTimeout", "0", false},
        {"ParalleWriteTimeoutBase", "2000", true},
        {"ParalleWriteTimeoutBase", "1999", false},
        {"ParalleWriteTimeoutBase", "131072", true},
        {"ParalleWriteTimeoutBase", "131073", false},
        {"USBWriteTimeout", "131071", true},
        {"USBWriteTimeout", "131072", false},
        {"SNMPRetries", "255", true},
        {"SNMPRetries", "256", false},
        {"GetCommunity", QString(32, QLatin1Char('a')), true},
        {"GetCommunity", QString(33, QLatin1Char('a')), false},
        {"GetCommunity", "Ab_-9", true},
        {"GetCommunity", "", false},
        {"GetCommunity", "a b", false},
        {"SetCommunity", "a.b", false},
        {"SetCommunity", "a'b>", false},
    };
    for (const auto& c : cases) {
        const CommOption* option = nullptr;
        for (const CommOption& row : CommOptions::Table())
            if (QLatin1String(row.key) == QLatin1String(c.key))
                option = &row;
        ASSERT_NE(option, nullptr) << c.key;
        const QString refusal = CommOptions::Refusal(*option, c.text);
        EXPECT_EQ(refusal.isEmpty(), c.taken) << c.key << " '" << c.text.toStdString() << "'";
        if (!c.taken) {
            EXPECT_EQ(refusal, QString::fromLatin1(option->refusal)) << c.key;
        }
    }
    EXPECT_EQ(QString::fromLatin1(CommOptions::Table()[0].refusal), retries);
    EXPECT_EQ(QString::fromLatin1(CommOptions::Table()[9].refusal), community);
    EXPECT_EQ(QString::fromLatin1(CommOptions::Table()[5].refusal), blockSize);
}

TEST_F(CommOptionsTest, SetStoresTheRoundedNumberOnceAndARefusedTextChangesNothing)
{
    UsePort(QStringLiteral("TCP/IP:127.0.0.1:9"), false);
    const QString before = SettingsFileText();
    CommOptionsPanel& panel = PanelFor(QStringLiteral("TCP/IP:127.0.0.1:9"));
    EXPECT_EQ(SettingsFileText(), before) << "filling the list stores nothing";
    EXPECT_TRUE(panel.FraComSettings->isVisibleTo(window.get()));
    ASSERT_EQ(panel.lstCommOptions->topLevelItemCount(), 8);
    EXPECT_EQ(panel.txtDesc->text(), QStringLiteral("Automatic Retries"));
    EXPECT_EQ(panel.txtValue->text(), QStringLiteral("0"));
    EXPECT_EQ(panel.txtValue->selectedText(), QStringLiteral("0"));
    EXPECT_EQ(panel.txtLabel->text(), QStringLiteral(" tries"));

    const struct {
        const char* typed;
        int32_t stored;
    } rounding[] = {{"2.5", 2}, {"3.5", 4}, {" 007 ", 7}};
    for (const auto& c : rounding) {
        Type(panel, QString::fromLatin1(c.typed));
        EXPECT_EQ(connection->CommSettings->Retries(), c.stored) << c.typed;
        EXPECT_EQ(Cell(panel), QString::number(c.stored)) << "the row shows what was stored";
    }
    const QString file = SettingsFileText();
    EXPECT_EQ(file.count(QStringLiteral("<Setting Name=\"Retries\">")), 1) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("<Setting Name=\"Retries\">7</Setting>"))) << file.toStdString();
    EXPECT_TRUE(asked.isEmpty());

    Type(panel, QStringLiteral("1,000"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("The valid range for this value is 0 to 32. Pease check your entry."));
    EXPECT_EQ(connection->CommSettings->Retries(), 7);
    EXPECT_EQ(Cell(panel), QStringLiteral("7"));
    EXPECT_EQ(panel.txtValue->text(), QStringLiteral("1,000")) << "the box keeps the text to correct";
    EXPECT_EQ(SettingsFileText(), file);
}

TEST_F(CommOptionsTest, SnmpValuesReachTheRunningSessions)
{
    CommOptionsPanel& panel = PanelFor(QStringLiteral("TCP/IP:127.0.0.1:9"));
    Select(panel, QStringLiteral("SNMP Request Timeout"));
    Type(panel, QStringLiteral("2000"));
    Select(panel, QStringLiteral("SNMP Request Retires"));
    Type(panel, QStringLiteral("5"));
    Select(panel, QStringLiteral("SNMP GET Community"));
    EXPECT_FALSE(panel.txtLabel->isVisibleTo(window.get())) << "a community has no unit";
    Type(panel, QStringLiteral("bench_get"));
    Select(panel, QStringLiteral("SNMP SET Community"));
    Type(panel, QStringLiteral("bench-set"));
    Type(panel, QStringLiteral("no good"));
    EXPECT_EQ(asked.size(), 1);

    EXPECT_EQ(connection->SNMPTimeout(), 2000);
    EXPECT_EQ(connection->SNMPRetires(), 5);
    EXPECT_EQ(connection->SNMPGetCommunity(), QStringLiteral("bench_get"));
    EXPECT_EQ(connection->SNMPSetCommunity(), QStringLiteral("bench-set"));
    EXPECT_EQ(QString(connection->CommSettings->SetCommunity()), QStringLiteral("bench-set"));
}

TEST_F(CommOptionsTest, DefaultStoresTheRowsDefaultAndPortsWithoutOptionsHideTheFrame)
{
    CommOptionsPanel& panel = PanelFor(QStringLiteral("USB Printer: Acme K1 (SN:1)"));
    EXPECT_EQ(panel.txtDesc->text(), QStringLiteral("Transmit Block Size"));
    const struct {
        const char* label;
        const char* shown;
        int32_t stored;
    } cases[] = {{"USB Read Timeout", "250", 120}, {"USB Write Timeout", "0", 5000}};
    for (const auto& c : cases) {
        Select(panel, QString::fromLatin1(c.label));
        EXPECT_EQ(Cell(panel), QString::fromLatin1(c.shown)) << c.label;
        QTest::mouseClick(panel.cmdDefault, Qt::LeftButton);
        EXPECT_EQ(Cell(panel), QString::number(c.stored)) << c.label;
    }
    EXPECT_EQ(connection->CommSettings->USBReadTimeout(), 120);
    EXPECT_EQ(connection->CommSettings->USBWriteTimeout(), 5000);

    for (const QString& port : {QStringLiteral("DRIVER: Label Printer"), clsCommuncation::kEmulationMode, QString()}) {
        CommOptionsPanel& hidden = PanelFor(port);
        EXPECT_EQ(hidden.lstCommOptions->topLevelItemCount(), 0) << port.toStdString();
        EXPECT_FALSE(hidden.FraComSettings->isVisibleTo(window.get())) << port.toStdString();
    }
}

} // namespace
