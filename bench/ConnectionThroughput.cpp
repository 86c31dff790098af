// Throughput of the connection object writing to a network printer on
// loopback, beside a plain socket loop writing the same blocks, in one run.

#include "comm/clsCommuncation.h"
#include "comm/clsDataLogger.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "app/mdlStartup.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

namespace {
constexpr qint64 kTotalBytes = 64LL << 20;
constexpr int kBlockSize = 64 << 10;

// A printer that takes everything as fast as the machine allows, on its own thread.
class Sink final : public QThread {
public:
    Sink()
    {
        m_server.moveToThread(this);
        start();
        while (m_port.load() == 0)
            QThread::yieldCurrentThread();
    }
    ~Sink() override
    {
        quit();
        wait();
    }
    quint16 Port() const { return m_port.load(); }

protected:
    void run() override
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [socket] { socket->readAll(); });
        });
        m_port.store(m_server.serverPort());
        exec();
    }

private:
    QTcpServer m_server;
    std::atomic<quint16> m_port{0};
};

// Notation without commands: the text itself. Enough for plain file names and markers.
QByteArray LiteralNotation(const QString& text, int32_t& status)
{
    status = 0;
    return text.toLatin1().replace("<CR>", "\r").replace("<LF>", "\n");
}

const QByteArray& Block()
{
    static const QByteArray block(kBlockSize, 'Q');
    return block;
}

void PlainSocket(benchmark::State& state)
{
    Sink sink;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, sink.Port());
    socket.waitForConnected();
    for (auto _ : state) {
        for (qint64 sent = 0; sent < kTotalBytes; sent += kBlockSize) {
            socket.write(Block());
            while (socket.bytesToWrite() > 0)
                socket.waitForBytesWritten(5000);
        }
    }
    state.SetBytesProcessed(state.iterations() * kTotalBytes);
}

void Connection(benchmark::State& state)
{
    const bool logging = state.range(0) != 0;
    QTemporaryDir folder;
    CreateGlobals();
    bool justCreated = false;
    mdlGeneral::LoadSettings(justCreated, true);
    Sink sink;
    clsCommuncation connection;
    connection.SettingsObject(Globals()->objXMLSettings);
    mdlStartup::BindSettings(*connection.CommSettings, QStringLiteral("/Quorvel/commsettings"));
    connection.CommSettings->setEnableSavingOfSettings(false);
    connection.CommSettings->LeavePortsOpen = true;
    connection.CommSettings->TransmitPort = QStringLiteral("TCP/IP:127.0.0.1:%1").arg(sink.Port());
    connection.CommSettings->LogMode = logging ? 1 : 0;
    connection.CommSettings->LogFormat = 0;
    connection.CommSettings->LogFileSizeLimit = 0;
    connection.CommSettings->LogDirSizeLimit = 0;
    connection.CommSettings->LogNameFormat = QStringLiteral("Throughput");
    connection.CommSettings->LogDirectory = folder.path();
    connection.objLogger = std::make_unique<clsDataLogger>(LiteralNotation);
    connection.LoadAllSettings();
    for (auto _ : state) {
        for (qint64 sent = 0; sent < kTotalBytes; sent += kBlockSize)
            if (connection.WriteDataByt(Block(), kBlockSize, false, true) != 0)
                state.SkipWithError("a block was not delivered");
    }
    state.SetBytesProcessed(state.iterations() * kTotalBytes);
    connection.ShutDownPorts();
    ReleaseGlobals();
}
} // namespace

BENCHMARK(PlainSocket)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Connection)->Arg(0)->Arg(1)->ArgName("logging")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // The settings and the log stay in a folder of this run.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
