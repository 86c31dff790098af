// Throughput of the connection object writing to a network printer on
// loopback, beside a plain write() loop sending the same blocks, in one run;
// and a job repeated by the editor's loop count against a printer that reads
// in small pieces with short pauses, beside what that printer can read.

#include "app/Startup.h"
#include "comm/clsCommuncation.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "script/clsScriptProcessor.h"

#include "BenchResult.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr qint64 kTotalBytes = 32LL << 20;
constexpr int kBlockSize = 64 << 10;
// Each case is rated by its fastest pass: a busy machine only ever slows a
// pass down, so the fastest is the one it disturbed least.
constexpr int kPasses = 21;
// The repeated job: one line, as many times as the loop count says.
constexpr int kLoops = 20000;
constexpr int kLineBytes = 97;
// The slow printer reads this much at a time, and pauses between its reads.
constexpr int kPieceBytes = 4096;
constexpr long kPauseMs = 10;

// A printer that takes everything as fast as the machine allows, or in
// pieces with a pause after each: a process of its own, so that its reads
// share no lock or allocator with either writer, reading every connection
// into one reused buffer.
class Sink {
public:
    explicit Sink(int pieceBytes = 1 << 20, long pauseMs = 0)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        int stop[2] = {-1, -1};
        if (::pipe2(stop, O_CLOEXEC) != 0)
            return;
        // Allocated before the fork: the child of a threaded process calls
        // nothing but system calls.
        std::vector<char> buffer(static_cast<size_t>(pieceBytes));
        std::vector<pollfd> watched{{stop[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        watched.reserve(16);
        m_child = ::fork();
        if (m_child == 0) {
            ::close(stop[1]);
            Serve(buffer, watched, pauseMs);
            ::_exit(0);
        }
        ::close(stop[0]);
        m_stop = stop[1];
        if (m_child > 0)
            m_port = ntohs(address.sin_port);
    }
    ~Sink()
    {
        // The closed pipe tells the child to end.
        if (m_stop >= 0)
            ::close(m_stop);
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
        ::close(m_listener);
    }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    // 0 when the sink could not be started.
    quint16 Port() const { return m_port; }

private:
    static void Serve(std::vector<char>& buffer, std::vector<pollfd>& watched, long pauseMs)
    {
        const timespec pause{pauseMs / 1000, (pauseMs % 1000) * 1'000'000};
        for (;;) {
            if (::poll(watched.data(), nfds_t(watched.size()), -1) <= 0)
                continue;
            if (watched[0].revents != 0)
                return;
            if ((watched[1].revents & POLLIN) && watched.size() < watched.capacity())
                watched.push_back({::accept4(watched[1].fd, nullptr, nullptr, SOCK_CLOEXEC), POLLIN, 0});
            for (size_t i = 2; i < watched.size(); ++i) {
                if (!watched[i].revents)
                    continue;
                if (::read(watched[i].fd, buffer.data(), buffer.size()) <= 0) {
                    ::close(watched[i].fd);
                    watched.erase(watched.begin() + qsizetype(i--));
                } else if (pauseMs > 0) {
                    ::nanosleep(&pause, nullptr);
                }
            }
        }
    }

    int m_listener = -1;
    int m_stop = -1;
    pid_t m_child = -1;
    quint16 m_port = 0;
};

const QByteArray& Block()
{
    static const QByteArray block(kBlockSize, 'Q');
    return block;
}

// The baseline: the same blocks through write() on a blocking socket.
double PlainWriteSeconds(quint16 port, qint64 totalBytes = kTotalBytes)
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
    for (qint64 sent = 0; sent < totalBytes; sent += kBlockSize) {
        const auto blockSize = qsizetype(std::min<qint64>(kBlockSize, totalBytes - sent));
        for (qsizetype done = 0; done < blockSize;) {
            const ssize_t wrote = ::write(fd, Block().constData() + done, size_t(blockSize - done));
            if (wrote <= 0)
                break;
            done += wrote;
        }
    }
    // Done, like the connection's transfer, once the reader has every byte.
    for (int unacknowledged = 1; ::ioctl(fd, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0;)
        std::this_thread::yield();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    ::close(fd);
    return seconds;
}

// As a script run sends its output: one transfer, done once the printer has every block.
double ConnectionSeconds(clsCommuncation& connection)
{
    // A connection of its own, as the plain loop has, made before the clock
    // starts: how far the system has grown a socket's buffers weighs on the speed.
    connection.ClosePorts(true);
    if (connection.ExplicitOpenPorts() != clsCommuncation::OpenDone)
        return 0;
    QElapsedTimer clock;
    clock.start();
    connection.Busy();
    bool delivered = true;
    for (qint64 sent = 0; sent < kTotalBytes && delivered; sent += kBlockSize)
        delivered = connection.WriteDataByt(Block(), kBlockSize, false, true) == 0;
    delivered = delivered && connection.WaitForDelivery() == 0;
    connection.Idle();
    return delivered ? double(clock.nsecsElapsed()) / 1e9 : 0;
}

// The connection writes to the printer on that port, leaving it open between blocks.
void UsePrinter(clsCommuncation& connection, quint16 port)
{
    connection.SettingsObject(Globals()->objXMLSettings);
    Startup::BindSettings(*connection.CommSettings, QStringLiteral("/Quorvel/commsettings"));
    connection.CommSettings->setEnableSavingOfSettings(false);
    connection.CommSettings->LeavePortsOpen = true;
    connection.CommSettings->TransmitPort = QStringLiteral("TCP/IP:127.0.0.1:%1").arg(port);
    connection.CommSettings->LogMode = 0;
    connection.LoadAllSettings();
}

double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Both cases in every pass, in alternating order, so that the machine's state
// weighs on both alike.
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
    if (sink.Port() == 0) {
        state.SkipWithError("the reading process could not be started");
        return;
    }
    clsCommuncation connection;
    UsePrinter(connection, sink.Port());
    std::vector<double> plain;
    std::vector<double> through;
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int pass = 0; pass < kPasses; ++pass) {
            double plainSeconds = 0;
            double connectionSeconds = 0;
            if (pass % 2 == 0) {
                plainSeconds = PlainWriteSeconds(sink.Port());
                connectionSeconds = ConnectionSeconds(connection);
            } else {
                connectionSeconds = ConnectionSeconds(connection);
                plainSeconds = PlainWriteSeconds(sink.Port());
            }
            if (plainSeconds <= 0 || connectionSeconds <= 0) {
                state.SkipWithError("a block was not delivered");
                break;
            }
            plain.push_back(plainSeconds);
            through.push_back(connectionSeconds);
            ratios.push_back(plainSeconds / connectionSeconds);
        }
    }
    state.SetBytesProcessed(int64_t(plain.size()) * kTotalBytes * 2);
    connection.ShutDownPorts();
    ReleaseGlobals();
    if (ratios.size() == size_t(kPasses)) {
        const double megabytes = double(kTotalBytes) / double(1 << 20);
        const double plainBest = *std::ranges::min_element(plain);
        const double throughBest = *std::ranges::min_element(through);
        bench::PrintResult("connection_throughput", {{"plain_write_mb_s", megabytes / plainBest},
                                                     {"connection_mb_s", megabytes / throughBest},
                                                     {"ratio", plainBest / throughBest},
                                                     {"median_pass_ratio", Median(ratios)}});
    }
}

// A document of one line transmitted with a loop count, as the editor runs
// it, against what the slow printer reads from a plain write() loop.
void TransmitLoopsBesidePrinterSpeed(benchmark::State& state)
{
    CreateGlobals();
    bool justCreated = false;
    if (!mdlGeneral::LoadSettings(justCreated, true)) {
        state.SkipWithError("the settings could not be loaded");
        return;
    }
    Sink printer(kPieceBytes, kPauseMs);
    if (printer.Port() == 0) {
        state.SkipWithError("the reading process could not be started");
        return;
    }
    clsCommuncation connection;
    UsePrinter(connection, printer.Port());
    clsScriptProcessor processor;
    processor.setCommuncationsObject(&connection);
    const QString line = QString(kLineBytes - 2, u'L') + QStringLiteral("<CR><LF>");
    constexpr qint64 kJobBytes = qint64(kLoops) * kLineBytes;
    double printerSeconds = 0;
    double runSeconds = 0;
    for (auto _ : state) {
        printerSeconds = PlainWriteSeconds(printer.Port(), kJobBytes);
        connection.ClosePorts(true);
        if (connection.ExplicitOpenPorts() != clsCommuncation::OpenDone) {
            state.SkipWithError("the printer could not be reached");
            break;
        }
        QElapsedTimer clock;
        clock.start();
        const int32_t status = processor.ElementsIn(line, nullptr, clsScriptProcessor::RunOrdinary, kLoops, -1);
        runSeconds = double(clock.nsecsElapsed()) / 1e9;
        if (status != 0 || printerSeconds <= 0) {
            state.SkipWithError("the job was not delivered");
            break;
        }
    }
    connection.ShutDownPorts();
    ReleaseGlobals();
    if (runSeconds > 0 && printerSeconds > 0) {
        const double kilobytes = double(kJobBytes) / 1024.0;
        bench::PrintResult("transmit_loops", {{"loops", kLoops},
                                              {"line_bytes", kLineBytes},
                                              {"printer_kb_s", kilobytes / printerSeconds},
                                              {"delivered_kb_s", kilobytes / runSeconds},
                                              {"ratio", printerSeconds / runSeconds}});
    }
}
} // namespace

BENCHMARK(ConnectionBesidePlainWrite)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TransmitLoopsBesidePrinterSpeed)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
