#pragma once
// Display servers that fail the way real ones do, for the programs' display
// probe: an X server whose connection setup passes and whose requests are
// never answered, and a compositor that answers its round trip, answers bytes
// of no protocol, or never answers.

#include "support/LoopbackListener.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qvtest {

// Reads what the descriptor has within its next few milliseconds, until it
// ends or stop becomes true; 0 for its end or a stop.
inline ssize_t ReadUnlessStopped(int fd, const std::atomic<bool>& stop, char* buffer, size_t size)
{
    while (!stop) {
        if (LoopbackListener::Ready(fd))
            return std::max<ssize_t>(::read(fd, buffer, size), 0);
    }
    return 0;
}

// Takes whatever comes until the connection ends.
inline void Swallow(int fd, const std::atomic<bool>& stop)
{
    char chunk[4096];
    while (ReadUnlessStopped(fd, stop, chunk, sizeof chunk) > 0) {
    }
}

// An X server on the loopback port of a free display number that relays the
// connection setup to a real server and its replies back, and swallows every
// request after the setup: a client connects and then waits for ever.
class SetupOnlyXServer {
public:
    // serverDisplay: the number of the real server's display (":N").
    explicit SetupOnlyXServer(int serverDisplay)
    {
        for (int number = kFirstNumber; number < kLastNumber && !m_listener; ++number) {
            auto listener = std::make_unique<LoopbackListener>(
                [serverDisplay](int client, const std::atomic<bool>& stop) { Serve(client, serverDisplay, stop); }, 0,
                uint16_t(kXPortBase + number));
            if (listener->Port() != 0) {
                m_listener = std::move(listener);
                m_display = "127.0.0.1:" + std::to_string(number);
            }
        }
    }

    // As DISPLAY names it; empty when no display number was free.
    [[nodiscard]] const std::string& Display() const { return m_display; }

private:
    static constexpr int kXPortBase = 6000;
    static constexpr int kFirstNumber = 50;
    static constexpr int kLastNumber = 100;
    static constexpr size_t kSetupHeader = 12;

    // The setup request's length: its header names the lengths of the
    // authorisation's name and data, which follow, each padded to 4 bytes.
    static size_t SetupLength(const std::string& setup)
    {
        if (setup.size() < kSetupHeader)
            return kSetupHeader;
        const bool littleEndian = setup[0] == 'l';
        const auto number = [&setup, littleEndian](size_t at) {
            const auto low = uint8_t(setup[littleEndian ? at : at + 1]);
            const auto high = uint8_t(setup[littleEndian ? at + 1 : at]);
            return size_t(low) | size_t(high) << 8;
        };
        const auto padded = [](size_t length) { return (length + 3) / 4 * 4; };
        return kSetupHeader + padded(number(6)) + padded(number(8));
    }

    static int ConnectToDisplay(int display)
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

    static void Serve(int client, int serverDisplay, const std::atomic<bool>& stop)
    {
        const int server = ConnectToDisplay(serverDisplay);
        if (server < 0)
            return;
        std::string setup;
        char chunk[4096];
        while (setup.size() < SetupLength(setup)) {
            const ssize_t count = ReadUnlessStopped(client, stop, chunk, sizeof chunk);
            if (count <= 0) {
                ::close(server);
                return;
            }
            setup.append(chunk, size_t(count));
        }
        const size_t length = SetupLength(setup);
        bool open = ::write(server, setup.data(), length) == ssize_t(length);
        while (open && !stop) {
            pollfd ends[] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(ends, 2, 5) <= 0)
                continue;
            if (ends[1].revents != 0) {
                const ssize_t count = ::read(server, chunk, sizeof chunk);
                open = count > 0 && ::write(client, chunk, size_t(count)) == count;
            }
            if (open && ends[0].revents != 0)
                open = ::read(client, chunk, sizeof chunk) > 0;
        }
        ::close(server);
    }

    std::unique_ptr<LoopbackListener> m_listener;
    std::string m_display;
};

// A compositor's socket at a path, answering every client alike.
class StandInCompositor {
public:
    enum class Answer {
        RoundTrip, // an unrelated event, then the done of the client's wl_display.sync
        Garbage,   // text of another protocol, once the client has written
        Nothing,   // takes the requests and never answers
    };

    StandInCompositor(const std::string& socketPath, Answer answer)
        : m_listener([answer](int client, const std::atomic<bool>& stop) { Serve(client, answer, stop); }, socketPath)
    {
    }

    [[nodiscard]] bool Listening() const { return m_listener.Listening(); }

private:
    static void Serve(int client, Answer answer, const std::atomic<bool>& stop)
    {
        std::string request;
        char chunk[4096];
        const size_t wanted = answer == Answer::RoundTrip ? kSyncSize : 1;
        while (answer != Answer::Nothing && request.size() < wanted) {
            const ssize_t count = ReadUnlessStopped(client, stop, chunk, sizeof chunk);
            if (count <= 0)
                return;
            request.append(chunk, size_t(count));
        }
        if (answer == Answer::RoundTrip) {
            // Events of one argument, in the host's byte order: the object id,
            // then the size << 16 | the opcode, then the argument.
            std::string events;
            const auto event = [&events](uint32_t object, uint32_t opcode, uint32_t argument) {
                const uint32_t words[] = {object, uint32_t(kSyncSize) << 16 | opcode, argument};
                events.append(reinterpret_cast<const char*>(words), sizeof words);
            };
            uint32_t callback = 0;
            std::memcpy(&callback, request.data() + 8, sizeof callback);
            event(kDisplay, kDeleteId, 99); // the end of an id the client never made
            event(callback, kDone, 1);
            event(kDisplay, kDeleteId, callback);
            if (::write(client, events.data(), events.size()) != ssize_t(events.size()))
                return;
        } else if (answer == Answer::Garbage) {
            static constexpr char kText[] = "HTTP/1.1 400 Bad Request\r\n\r\n";
            if (::write(client, kText, sizeof kText - 1) != ssize_t(sizeof kText - 1))
                return;
        }
        Swallow(client, stop);
    }

    static constexpr size_t kSyncSize = 12;
    static constexpr uint32_t kDisplay = 1;
    static constexpr uint32_t kDeleteId = 1;
    static constexpr uint32_t kDone = 0;

    LoopbackListener m_listener;
};

} // namespace qvtest
