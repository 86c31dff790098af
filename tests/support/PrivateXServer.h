#pragma once
// A private X server (Xvfb) for running the real programs with a display that
// nobody else uses, and reaping children within a bounded time.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>

namespace qvtest {

// Waits for a child for up to a time; kills it when it overstays.
inline void Reap(pid_t child, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (::waitpid(child, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            return;
        }
        ::usleep(2000);
    }
}

// A connection to the X server of a display number (":N"), through its
// abstract socket; -1 when none answers.
inline int ConnectToXServer(int display)
{
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(display);
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    if (::connect(server, reinterpret_cast<sockaddr*>(&address),
                  socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size())) == 0)
        return server;
    ::close(server);
    return -1;
}

// Whether an X server answers on a display's abstract socket. A server in
// another mount namespace leaves no lock file in this /tmp but takes the
// clients of its display number all the same.
inline bool DisplayAnswers(int display)
{
    const int probe = ConnectToXServer(display);
    if (probe < 0)
        return false;
    ::close(probe);
    return true;
}

// A private X server on a display nobody else uses, ended with this object.
// Display() is empty when none could be started (Xvfb missing, say).
class PrivateXServer {
public:
    PrivateXServer()
    {
        for (int display = kFirstDisplay + ::getpid() % kDisplayChoices, tries = 0; tries < 20 && m_display.empty();
             ++display, ++tries)
            if (!DisplayAnswers(display))
                Start(display);
    }
    ~PrivateXServer() { Stop(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    [[nodiscard]] const std::string& Display() const { return m_display; }

private:
    static constexpr int kFirstDisplay = 100;
    static constexpr int kDisplayChoices = 400;
    static constexpr int kExitTimeoutMs = 5000;
    static constexpr int kReadyTimeoutMs = 10000;

    // The server writes its display number and then a line end to the pipe
    // once it takes clients; it ends at once when the display is taken, and
    // also when the pipe is closed before the line end is written, so the
    // line is read whole. It never resets, as a reset between two programs
    // would refuse the next one.
    void Start(int display)
    {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
            return;
        const std::string name = ":" + std::to_string(display);
        m_server = ::fork();
        if (m_server == 0) {
            ::dup2(pipeEnds[1], kReadyDescriptor);
            ::fcntl(kReadyDescriptor, F_SETFD, 0);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDERR_FILENO);
            ::execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0",
                     "1600x1200x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        if (m_server > 0 && ReadLine(pipeEnds[0], kReadyTimeoutMs) == std::to_string(display))
            m_display = name;
        else
            Stop();
        ::close(pipeEnds[0]);
    }

    // The text up to a line end; empty when the writer closes or the time runs out first.
    static std::string ReadLine(int descriptor, int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::string text;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd readable = {descriptor, POLLIN, 0};
            char chunk[16];
            ssize_t count = 0;
            if (left.count() <= 0 || ::poll(&readable, 1, int(left.count())) != 1 ||
                (count = ::read(descriptor, chunk, sizeof chunk)) <= 0)
                return {};
            text.append(chunk, size_t(count));
            const size_t end = text.find('\n');
            if (end != std::string::npos)
                return text.substr(0, end);
        }
    }

    void Stop()
    {
        if (m_server <= 0)
            return;
        ::kill(m_server, SIGTERM);
        Reap(m_server, kExitTimeoutMs);
        m_server = -1;
    }

    static constexpr int kReadyDescriptor = 3;
    pid_t m_server = -1;
    std::string m_display;
};

} // namespace qvtest
