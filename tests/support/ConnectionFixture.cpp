#include "support/ConnectionFixture.h"

#include "app/InterpreterNotation.h"
#include "app/Startup.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

void ConnectionFixture::SetUp()
{
    CoreFixture::SetUp();
    bool justCreated = false;
    ASSERT_TRUE(mdlGeneral::LoadSettings(justCreated, false));
    connection = std::make_unique<clsCommuncation>(MakePortIO());
    connection->SetNotationConverter(InterpreterNotation());
    connection->SettingsObject(Globals()->objXMLSettings);
    Startup::BindSettings(*connection->CommSettings, QStringLiteral("/Quorvel/commsettings"));
    Globals()->objCommSettings = connection->CommSettings;
    QObject::connect(connection.get(), &clsCommuncation::PortStatusChange, [this] { ++statusChanges; });
    QObject::connect(connection.get(), &clsCommuncation::BeforeMessageBox, [this] { ++beforeMessageBoxes; });
    QObject::connect(connection.get(), &clsCommuncation::EmulationDataOutByt,
                     [this](const QByteArray& data, int32_t) { emulatorBlocks.append(data); });
}

void ConnectionFixture::TearDown()
{
    if (connection)
        connection->ShutDownPorts();
    connection.reset();
    CoreFixture::TearDown();
}

void ConnectionFixture::UsePort(const QString& port, bool leaveOpen)
{
    connection->CommSettings->LeavePortsOpen = leaveOpen;
    connection->CommSettings->TransmitPort = port;
}

bool ConnectionFixture::WaitFor(const std::function<bool()>& condition, int limitMs)
{
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}
