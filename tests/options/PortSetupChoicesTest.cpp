// What the Port Setup page lists and shows, without a window: the transmit
// port entries, the frame of a stored port and the serial boxes' texts.

#include "options/PortSetupChoices.h"

#include "accessory/clsPragmaData.h"
#include "accessory/clsREOPortAliasObject.h"
#include "comm/clsCommuncationSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace PortSetupChoices;

TEST(PortSetupChoicesTest, ListsThePortsThenNoneThenTheAliasesByPosition)
{
    clsPragmaData benchData;
    benchData.SetPragmaData(clsPragmaData::Name, "Bench");
    clsPragmaData shopData;
    shopData.SetPragmaData(clsPragmaData::Name, "Shop");
    auto bench = std::make_shared<clsREOPortAliasObject>();
    bench->SetPragmaData(&benchData);
    auto shop = std::make_shared<clsREOPortAliasObject>();
    shop->SetPragmaData(&shopData);

    const QStringList ports{QStringLiteral("COM1:"), QStringLiteral("LPT1:"), kNetworkEntry,
                            QStringLiteral("Emulation Mode")};
    const TransmitPortList list = BuildTransmitPortList(ports, {shop, bench});
    const QStringList expected =
        ports + QStringList{kNoneEntry, QStringLiteral("Port Alias:Shop"), QStringLiteral("Port Alias:Bench")};
    EXPECT_EQ(list.entries, expected);
    ASSERT_EQ(list.aliases.size(), 2);
    EXPECT_EQ(list.aliases.value(5), shop);
    EXPECT_EQ(list.aliases.value(6), bench);

    const TransmitPortList empty = BuildTransmitPortList({}, {shop});
    EXPECT_EQ(empty.entries, QStringList{kNoPorts}) << "no ports: the placeholder only, no aliases";
    EXPECT_TRUE(empty.aliases.isEmpty());
}

TEST(PortSetupChoicesTest, AStoredPortShowsItsEntryFrameAndOptionKind)
{
    struct Case {
        QString stored;
        QString entry;
        PortFrame frame;
        int32_t optionsKind;
    };
    const QList<Case> cases{
        {QStringLiteral("COM3:"), QStringLiteral("COM3:"), PortFrame::Serial, 1},
        {QStringLiteral("LPT1:"), QStringLiteral("LPT1:"), PortFrame::Parallel, 2},
        {QStringLiteral("TCP/IP:10.0.0.5:9100"), kNetworkEntry, PortFrame::Network, 64},
        {QStringLiteral("USB Printer: K1 (SN:7)"), QStringLiteral("USB Printer: K1 (SN:7)"), PortFrame::None, 4},
        {QStringLiteral("DRIVER: Office"), QStringLiteral("DRIVER: Office"), PortFrame::None, 0},
        {QStringLiteral("Emulation Mode"), QStringLiteral("Emulation Mode"), PortFrame::None, 0},
        {QString(), QString(), PortFrame::None, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownEntry(c.stored), c.entry) << c.stored.toStdString();
        const PortView view = ViewOf(c.entry.isEmpty() ? kNoneEntry : c.entry, c.stored);
        EXPECT_EQ(view.frame, c.frame) << c.stored.toStdString();
        EXPECT_EQ(view.optionsKind, c.optionsKind) << c.stored.toStdString();
    }
    const PortView nothingShown = ViewOf(QString(), QStringLiteral("COM3:"));
    EXPECT_EQ(nothingShown.frame, PortFrame::None) << "a port missing from the list shows no frame";
    EXPECT_EQ(nothingShown.optionsKind, 0);
}

TEST(PortSetupChoicesTest, SerialBoxesListTheStandardRatesAndShowStoredValuesAsTheyAre)
{
    const QStringList rates = Entries(SerialBox::BaudRate);
    ASSERT_EQ(rates.size(), 20);
    EXPECT_EQ(rates.at(7), QStringLiteral("14400"));
    EXPECT_FALSE(rates.contains(QStringLiteral("11400")));
    EXPECT_EQ(Entries(SerialBox::StopBits),
              (QStringList{QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")}));

    clsCommuncationSettings settings;
    struct Case {
        QString parity;
        QString shown;
    };
    for (const Case& c : QList<Case>{{QStringLiteral("Even"), QStringLiteral("Even")},
                                     {QStringLiteral("E"), QStringLiteral("Even")},
                                     {QStringLiteral("O"), QStringLiteral("Odd")},
                                     {QStringLiteral("X"), QStringLiteral("None")}}) {
        settings.Parity = c.parity;
        EXPECT_EQ(ShownText(SerialBox::Parity, settings), c.shown) << c.parity.toStdString();
    }
    settings.BaudRate = 11400;
    EXPECT_EQ(ShownText(SerialBox::BaudRate, settings), QStringLiteral("11400"));
    settings.StopBits = 1.5f;
    EXPECT_EQ(ShownText(SerialBox::StopBits, settings), QStringLiteral("1.5"));

    Store(SerialBox::BaudRate, 7, settings);
    EXPECT_EQ(settings.BaudRate(), 14400);
    Store(SerialBox::StopBits, 2, settings);
    EXPECT_EQ(settings.StopBits(), 2.0f);
    Store(SerialBox::FlowControl, 3, settings);
    EXPECT_EQ(settings.Handshaking(), QStringLiteral("Hardware (Quorvel)"));
}

} // namespace
