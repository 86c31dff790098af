#pragma once
// A connection with the general settings bound, a printer listening on the
// loopback address, and the stored list of recent addresses at hand.

#include "app/Startup.h"
#include "comm/NetworkEntry.h"
#include "comm/clsCommuncationSettings.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "support/ConnectionFixture.h"

#include <QTcpServer>

class NetworkFixture : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        Globals()->objSettings = std::make_shared<clsSettings>();
        Startup::BindSettings(*Globals()->objSettings, QStringLiteral("/Quorvel/generalsettings"));
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    }

    static clsSettings& Settings() { return *Globals()->objSettings; }
    QString TransmitPort() const { return connection->CommSettings->TransmitPort(); }
    QString PrinterPort() const { return QString::number(printer.serverPort()); }
    static void StoreRecent(const QStringList& list)
    {
        bool created = false;
        Settings().SaveMRU(NetworkEntry::kRecentListXPath, QStringLiteral("mrunetlist"), QStringLiteral("AddressEntry"),
                           list, created);
    }
    static QStringList StoredRecent()
    {
        QStringList list;
        Settings().LoadMRU(NetworkEntry::kRecentListXPath, list);
        return list;
    }

    QTcpServer printer;
};
