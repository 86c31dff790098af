#include "NetworkFixture.h"
#include "comm/NetworkAddress.h"
#include "comm/mdlNetwork.h"

namespace {

const QString kPortMessage =
    QStringLiteral("Please check the port number and address fields. The port number field must be a number.");
const QString kRangeMessage = QStringLiteral("The range for the Port setting is 1 to 65535. Please check the value.");
const QString kResolveMessage = QStringLiteral("There was an error resolving the name you entered. ");
// Refused by the resolver at once, without asking any name server.
const QString kUnresolvable = QStringLiteral("no..such..host");

QStringList Addresses(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(QStringLiteral("10.0.0.%1").arg(i));
    return list;
}

} // namespace

TEST(NetworkAddressTest, TransmitPortTextBothWays)
{
    EXPECT_EQ(NetworkAddress::TransmitPortFor(QStringLiteral("10.1.2.3"), QStringLiteral("515")),
              QStringLiteral("TCP/IP:10.1.2.3:515"));

    const struct {
        const char* transmitPort;
        std::optional<std::pair<const char*, const char*>> entry;
    } cases[] = {
        {"TCP/IP:10.1.2.3:515", std::pair{"10.1.2.3", "515"}},
        {"TCP/IP:printer", std::pair{"printer", ""}},
        {"TCP/IP:a:b:c", std::pair{"a", "b:c"}},
        {"TCP/IP:", std::pair{"", ""}},
        {"tcp/ip:10.1.2.3:515", std::nullopt},
        {"COM1:", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto entry = NetworkAddress::FromTransmitPort(QString::fromLatin1(c.transmitPort));
        ASSERT_EQ(entry.has_value(), c.entry.has_value()) << c.transmitPort;
        if (entry) {
            EXPECT_EQ(entry->address, QString::fromLatin1(c.entry->first)) << c.transmitPort;
            EXPECT_EQ(entry->port, QString::fromLatin1(c.entry->second)) << c.transmitPort;
        }
    }
}

TEST(NetworkAddressTest, OnlyWholePortNumbersFromOneTo65535AreAccepted)
{
    using NetworkAddress::PortCheck;
    const struct {
        const char* text;
        PortCheck check;
        const char* normalised;
    } cases[] = {
        {"1", PortCheck::Accepted, "1"},        {"65535", PortCheck::Accepted, "65535"},
        {" 0515 ", PortCheck::Accepted, "515"}, {"+9100", PortCheck::Accepted, "9100"},
        {"0", PortCheck::OutOfRange, ""},       {"65536", PortCheck::OutOfRange, ""},
        {"-5", PortCheck::OutOfRange, ""},      {"99999999999999999999999", PortCheck::OutOfRange, ""},
        {"1.5", PortCheck::NotANumber, ""},     {"abc", PortCheck::NotANumber, ""},
        {"", PortCheck::NotANumber, ""},        {"9 100", PortCheck::NotANumber, ""},
        {"0x10", PortCheck::NotANumber, ""},    {"1e3", PortCheck::NotANumber, ""},
    };
    for (const auto& c : cases) {
        QString normalised;
        EXPECT_EQ(NetworkAddress::CheckPort(QString::fromLatin1(c.text), normalised), c.check) << c.text;
        EXPECT_EQ(normalised, QString::fromLatin1(c.normalised)) << c.text;
    }
}

TEST(NetworkAddressTest, PromotingMovesToTheTopWithoutDuplicatesAndKeepsTwelve)
{
    const QStringList twelve = Addresses(12);
    QStringList expected = twelve;
    expected.move(2, 0);
    EXPECT_EQ(NetworkAddress::PromoteRecent(twelve, QStringLiteral(" 10.0.0.3 ")), expected);

    expected = QStringList{QStringLiteral("10.9.9.9")} + twelve.mid(0, 11);
    EXPECT_EQ(NetworkAddress::PromoteRecent(twelve, QStringLiteral("10.9.9.9")), expected);

    EXPECT_EQ(NetworkAddress::PromoteRecent({}, QStringLiteral("10.9.9.9")), QStringList{QStringLiteral("10.9.9.9")});
    EXPECT_EQ(NetworkAddress::PromoteRecent(Addresses(20), QStringLiteral("10.0.0.1")), twelve);
}

TEST(NetworkProceduresTest, PingStatusTexts)
{
    EXPECT_EQ(mdlNetwork::GetPingStatusText(11005), QStringLiteral("The destination port was unreachable."));
    EXPECT_EQ(mdlNetwork::GetPingStatusText(0), QStringLiteral("Operation Successful."));
    EXPECT_EQ(mdlNetwork::GetPingStatusText(-1), QStringLiteral("Bad IP format."));
    EXPECT_EQ(
        mdlNetwork::GetPingStatusText(11016),
        QStringLiteral("Datagrams are arriving too fast to be processed and datagrams may have been discarded. "));
    EXPECT_EQ(mdlNetwork::GetPingStatusText(12345), QStringLiteral("An unknown error occurred. (12345)"));
    EXPECT_TRUE(mdlNetwork::GetPingStatusText(mdlNetwork::PingNotPermitted).contains(QStringLiteral("ping")));
}

TEST(NetworkProceduresTest, OnlyDottedIPv4AddressesArePinged)
{
    for (const char* address : {"localhost", "255.255.255.255", "", "::1", "1.2.3.4.5"}) {
        mdlNetwork::EchoReply reply;
        reply.Status = 0;
        EXPECT_EQ(mdlNetwork::PingAddress(QString::fromLatin1(address), QByteArray(32, '\0'), reply, 1500),
                  mdlNetwork::PingBadAddress)
            << address;
        EXPECT_EQ(reply.Status, mdlNetwork::PingBadAddress) << address;
    }
}

using NetworkEntryTest = NetworkFixture;

TEST_F(NetworkEntryTest, ResolvingNames)
{
    EXPECT_EQ(mdlNetwork::GetIPFromHostName(QStringLiteral("127.0.0.1"), false), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(mdlNetwork::GetIPFromHostName(QStringLiteral("localhost"), false), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(asked.isEmpty());

    EXPECT_EQ(mdlNetwork::GetIPFromHostName(kUnresolvable, true), QString());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(mdlNetwork::GetIPFromHostName(kUnresolvable, false), QString());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.startsWith(kResolveMessage)) << qPrintable(asked[0].text);
    EXPECT_GT(asked[0].text.size(), kResolveMessage.size());
}

TEST_F(NetworkEntryTest, TheEntryComesFromATcpTransmitPortElseFromTheLastAccepted)
{
    Settings().LastIP = QStringLiteral("10.9.9.9");
    Settings().LastPort = QStringLiteral("9100");
    const struct {
        const char* transmitPort;
        const char* address;
        const char* port;
    } cases[] = {
        {"TCP/IP:10.1.2.3:515", "10.1.2.3", "515"},
        {"TCP/IP:printer", "printer", ""},
        {"COM1:", "10.9.9.9", "9100"},
        {"", "10.9.9.9", "9100"},
    };
    for (const auto& c : cases) {
        connection->CommSettings->TransmitPort = QString::fromLatin1(c.transmitPort);
        const NetworkAddress::Entry entry = NetworkEntry(*connection, Settings()).CurrentEntry();
        EXPECT_EQ(entry.address, QString::fromLatin1(c.address)) << c.transmitPort;
        EXPECT_EQ(entry.port, QString::fromLatin1(c.port)) << c.transmitPort;
    }
}

TEST_F(NetworkEntryTest, RefusedEntriesAreToldAndChangeNothing)
{
    UsePort(QStringLiteral("Emulation Mode"), true);
    const struct {
        QString address;
        const char* port;
        QString message;
    } cases[] = {
        {QString(), "515", kPortMessage},
        {QStringLiteral("   "), "515", kPortMessage},
        {QStringLiteral("127.0.0.1"), "abc", kPortMessage},
        {QStringLiteral("127.0.0.1"), "1.5", kPortMessage},
        {QStringLiteral("127.0.0.1"), "0", kRangeMessage},
        {QStringLiteral("127.0.0.1"), "65536", kRangeMessage},
        {kUnresolvable, "515", kResolveMessage},
    };
    NetworkEntry entry(*connection, Settings());
    for (const auto& c : cases) {
        asked.clear();
        QString address = c.address;
        EXPECT_FALSE(entry.Validate(address, QString::fromLatin1(c.port))) << c.port;
        EXPECT_EQ(address, c.address) << "the entered text stays";
        ASSERT_EQ(asked.size(), 1) << c.port;
        EXPECT_TRUE(asked[0].text.startsWith(c.message)) << qPrintable(asked[0].text);
    }
    EXPECT_EQ(TransmitPort(), QStringLiteral("Emulation Mode"));
    EXPECT_EQ(Settings().LastIP(), QString());
    EXPECT_TRUE(entry.RecentAddresses().isEmpty());
    EXPECT_TRUE(StoredRecent().isEmpty());
}

TEST_F(NetworkEntryTest, AnAcceptedNameBecomesTheDottedTransmitPortAndIsRemembered)
{
    StoreRecent(Addresses(12));
    NetworkEntry entry(*connection, Settings());
    QString address = QStringLiteral(" localhost");
    ASSERT_TRUE(entry.Validate(address, QStringLiteral(" 0") + PrinterPort()));
    EXPECT_TRUE(asked.isEmpty());

    EXPECT_EQ(address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(TransmitPort(), QStringLiteral("TCP/IP:127.0.0.1:") + PrinterPort());
    EXPECT_EQ(Settings().LastIP(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Settings().LastPort(), PrinterPort());
    const QStringList expected = QStringList{QStringLiteral("127.0.0.1")} + Addresses(11);
    EXPECT_EQ(entry.RecentAddresses(), expected);
    EXPECT_EQ(StoredRecent(), expected);
    // The connection has gone over to the new printer.
    EXPECT_TRUE(WaitFor([this] { return printer.hasPendingConnections(); }));
    EXPECT_EQ(connection->CurrentInterface(), clsCommuncation::InterfaceTCPIP);
}

TEST_F(NetworkEntryTest, AcceptingAListedAddressMovesItToTheTop)
{
    QStringList stored = Addresses(12);
    stored[2] = QStringLiteral("127.0.0.1");
    StoreRecent(stored);
    NetworkEntry entry(*connection, Settings());
    QString address = QStringLiteral("127.0.0.1");
    ASSERT_TRUE(entry.Validate(address, PrinterPort()));
    stored.move(2, 0);
    EXPECT_EQ(StoredRecent(), stored);
}

TEST_F(NetworkEntryTest, AnOverlongStoredListIsCutToTwelve)
{
    StoreRecent(Addresses(30));
    EXPECT_EQ(NetworkEntry(*connection, Settings()).RecentAddresses(), Addresses(12));
}

TEST_F(NetworkEntryTest, OnlyASuccessfulPingRecordsTheAddress)
{
    NetworkEntry entry(*connection, Settings());
    QStringList shown;
    const auto show = [&shown](const QString& text) { shown.append(text); };

    QString address = kUnresolvable;
    entry.Ping(address, show);
    EXPECT_EQ(address, kUnresolvable);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(asked.size(), 1);

    address = QStringLiteral("localhost");
    entry.Ping(address, show);
    EXPECT_EQ(address, QStringLiteral("127.0.0.1"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("Ping in progress (up to 1500ms)..."));
    if (shown[1].startsWith(QStringLiteral("Ping operation successful. "))) {
        EXPECT_TRUE(shown[1].endsWith(QStringLiteral(" ms.")));
        EXPECT_EQ(StoredRecent(), QStringList{QStringLiteral("127.0.0.1")});
    } else {
        // This system does not let the user ping: told so, and nothing recorded.
        EXPECT_EQ(shown[1], mdlNetwork::GetPingStatusText(mdlNetwork::PingNotPermitted));
        EXPECT_TRUE(StoredRecent().isEmpty());
    }
    EXPECT_EQ(TransmitPort(), QString());
}
