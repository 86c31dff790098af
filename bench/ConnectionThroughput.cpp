// Throughput of the connection object writing to a network printer on
// loopback, beside a plain write() loop sending the same blocks, in one run.

#include "app/Startup.h"
#include "comm/clsCommuncation.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"

#include "BenchResult.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr qint64 kTotalBytes = 64LL << 20;
constexpr int kBlockSize = 64 << 10;

// A printer that takes everything as fast as the machine allows: a thread of
// its own reading every connection into one reused buffer.
class Sink {
public:
    Sink()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_listener, 4) == 0 &&
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~Sink()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    quint16 Port() const { return m_port; }

private:
    void Serve()
    {
        std::vector<char> buffer(1 << 20);
        std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
        while (!m_stop) {
            if (::poll(watched.data(), nfds_t(watched.size()), 10) <= 0)
                continue;
            if (watched[0].revents & POLLIN)
                watched.push_back({::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC), POLLIN, 0});
            for (size_t i = 1; i < watched.size(); ++i) {
                if (watched[i].revents && ::read(watched[i].fd, buffer.data(), buffer.size()) <= 0) {
                    ::close(watched[i].fd);
                    watched.erase(watched.begin() + qsizetype(i--));
                }
            }
        }
        for (size_t i = 1; i < watched.size(); ++i)
            ::close(watched[i].fd);
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

const QByteArray& Block()
{
    static const QByteArray block(kBlockSize, 'Q');
    return block;
}

// The baseline: the same blocks through write() on a blocking socket.
double PlainWriteSeconds(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return 0;
    }
    QElapsedTimer clock;
    clock.start();
    for (qint64 sent = 0; sent < kTotalBytes; sent += kBlockSize) {
        for (qsizetype done = 0; done < kBlockSize;) {
            const ssize_t wrote = ::write(fd, Block().constData() + done, size_t(kBlockSize - done));
            if (wrote <= 0)
                break;
            done += wrote;
        }
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    ::close(fd);
    return seconds;
}

double ConnectionSeconds(clsCommuncation& connection)
{
    QElapsedTimer clock;
    clock.start();
    for (qint64 sent = 0; sent < kTotalBytes; sent += kBlockSize)
        if (connection.WriteDataByt(Block(), kBlockSize, false, true) != 0)
            return 0;
    return double(clock.nsecsElapsed()) / 1e9;
}

// Both cases in turn in every iteration, so that the machine's state weighs on both alike.
void ConnectionBesidePlainWrite(benchmark::State& state)
{
    QTemporaryDir folder;
    CreateGlobals();
    bool justCreated = false;
    if (!mdlGeneral::LoadSettings(justCreated, true)) {
        state.SkipWithError("the settings could not be loaded");
        return;
    }
    Sink sink;
    clsCommuncation connection;
    connection.SettingsObject(Globals()->objXMLSettings);
    Startup::BindSettings(*connection.CommSettings, QStringLiteral("/Quorvel/commsettings"));
    connection.CommSettings->setEnableSavingOfSettings(false);
    connection.CommSettings->LeavePortsOpen = true;
    connection.CommSettings->TransmitPort = QStringLiteral("TCP/IP:127.0.0.1:%1").arg(sink.Port());
    connection.CommSettings->LogMode = 0;
    connection.LoadAllSettings();
    double plain = 0;
    double through = 0;
    for (auto _ : state) {
        const double plainSeconds = PlainWriteSeconds(sink.Port());
        const double connectionSeconds = ConnectionSeconds(connection);
        if (plainSeconds <= 0 || connectionSeconds <= 0) {
            state.SkipWithError("a block was not delivered");
            break;
        }
        plain += plainSeconds;
        through += connectionSeconds;
    }
    state.SetBytesProcessed(state.iterations() * kTotalBytes * 2);
    connection.ShutDownPorts();
    ReleaseGlobals();
    if (plain > 0 && through > 0) {
        const double megabytes = double(kTotalBytes) * double(state.iterations()) / double(1 << 20);
        bench::PrintResult("connection_throughput", {{"plain_write_mb_s", megabytes / plain},
                                                     {"connection_mb_s", megabytes / through},
                                                     {"ratio", plain / through}});
    }
}
} // namespace

BENCHMARK(ConnectionBesidePlainWrite)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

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
