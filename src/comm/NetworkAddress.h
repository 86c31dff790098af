#pragma once
// The TCP/IP transmit port text, its port number and the list of recently used
// addresses: the rules of the network address entry, free of windows and sockets.

#include <QString>
#include <QStringList>

#include <optional>

namespace NetworkAddress {

inline constexpr int kRecentAddressCount = 12;
inline const QString kTransmitPortPrefix = QStringLiteral("TCP/IP:");

struct Entry {
    QString address;
    QString port;
};

// "TCP/IP:" + address + ":" + port.
QString TransmitPortFor(const QString& address, const QString& port);
// The address and port of a TCP/IP transmit port; a text without a port gives
// the remainder as the address and an empty port. None for other port kinds.
std::optional<Entry> FromTransmitPort(const QString& transmitPort);

enum class PortCheck { Accepted, NotANumber, OutOfRange };
// Whole decimal numbers 1..65535 are accepted; normalised receives the number
// without blanks, sign or leading zeros.
PortCheck CheckPort(const QString& portText, QString& normalised);

// The list with the address moved (or added) to the top, at most twelve long.
QStringList PromoteRecent(QStringList recent, const QString& address);

} // namespace NetworkAddress
