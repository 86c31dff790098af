#pragma once
// What the TCP/IP address entry does: checks the address and port, makes them
// the transmit port, pings, and keeps the recently used addresses.

#include "NetworkAddress.h"

#include <QString>
#include <QStringList>

#include <functional>

class clsCommuncation;
class clsSettings;

class NetworkEntry {
public:
    static inline const QString kRecentListXPath = QStringLiteral("/Quorvel/mrunetlist");
    static constexpr int32_t kPingTimeoutMs = 1500;

    // Reads the recent addresses from the settings file.
    NetworkEntry(clsCommuncation& connection, clsSettings& settings);

    // The address and port of the TCP/IP transmit port, else the last accepted ones.
    NetworkAddress::Entry CurrentEntry() const;
    const QStringList& RecentAddresses() const { return m_recent; }

    // Resolves the address and makes it with the port the transmit port. The
    // address becomes the dotted address once resolved; every refusal is told
    // to the user and changes nothing.
    bool Validate(QString& address, const QString& portText);
    // Resolves and pings the address, showing progress and result through showStatus.
    void Ping(QString& address, const std::function<void(const QString&)>& showStatus);

private:
    // The dotted address of the entered one; false, the user told, when it has none.
    static bool Resolve(QString& address);
    void UpdateAndReorderRecentList(const QString& address);

    clsCommuncation& m_connection;
    clsSettings& m_settings;
    QStringList m_recent;
};
