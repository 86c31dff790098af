#pragma once
// Display servers that fail the way real ones do, for the programs' display
// probe and for the programs themselves: X servers that pass the connection
// setup and then answer nothing, offer no screen, answer a setup too short to
// use, or answer one connection and stall the next; compositors that answer a
// round trip, bytes of no protocol, nothing, every round trip but offer
// nothing, or an event no client can read, each connection in its turn.

#include "support/LoopbackListener.h"
#include "support/PrivateXServer.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// The connection setup a client sends an X server: a header naming the
// lengths of the authorisation's name and data, which follow, each padded to
// 4 bytes. Read whole, or empty when the client ends first.
inline std::string ReadXSetup(int client, const std::atomic<bool>& stop)
{
    constexpr size_t kHeader = 12;
    const auto length = [](const std::string& setup) {
        if (setup.size() < kHeader)
            return kHeader;
        const bool littleEndian = setup[0] == 'l';
        const auto number = [&setup, littleEndian](size_t at) {
            const auto low = uint8_t(setup[littleEndian ? at : at + 1]);
            const auto high = uint8_t(setup[littleEndian ? at + 1 : at]);
            return size_t(low) | size_t(high) << 8;
        };
        const auto padded = [](size_t bytes) { return (bytes + 3) / 4 * 4; };
        return kHeader + padded(number(6)) + padded(number(8));
    };
    std::string setup;
    char chunk[4096];
    while (setup.size() < length(setup)) {
        const ssize_t count = ReadUnlessStopped(client, stop, chunk, sizeof chunk);
        if (count <= 0)
            return {};
        setup.append(chunk, size_t(count));
    }
    return setup.substr(0, length(setup));
}

// A listener on the loopback port of the first free X display number from 50
// (an X server listens on 6000 plus its number); Display() names it as
// DISPLAY does, empty when none was free.
class LoopbackXDisplay {
public:
    explicit LoopbackXDisplay(const LoopbackListener::Serve& serve)
    {
        for (int number = kFirstNumber; number < kLastNumber && !m_listener; ++number) {
            auto listener = std::make_unique<LoopbackListener>(serve, 0, uint16_t(kXPortBase + number));
            if (listener->Port() != 0) {
                m_listener = std::move(listener);
                m_display = "127.0.0.1:" + std::to_string(number);
            }
        }
    }

    [[nodiscard]] const std::string& Display() const { return m_display; }

private:
    static constexpr int kXPortBase = 6000;
    static constexpr int kFirstNumber = 50;
    static constexpr int kLastNumber = 100;

    std::unique_ptr<LoopbackListener> m_listener;
    std::string m_display;
};

// An X server that relays the connection setup to a real server and its
// replies back, and swallows every request after the setup: a client
// connects and then waits for ever.
class SetupOnlyXServer {
public:
    // serverDisplay: the number of the real server's display (":N").
    explicit SetupOnlyXServer(int serverDisplay)
        : m_display([serverDisplay](int client, const std::atomic<bool>& stop) { Serve(client, serverDisplay, stop); })
    {
    }

    // As DISPLAY names it; empty when no display number was free.
    [[nodiscard]] const std::string& Display() const { return m_display.Display(); }

private:
    static void Serve(int client, int serverDisplay, const std::atomic<bool>& stop)
    {
        const int server = ConnectToXServer(serverDisplay);
        if (server < 0)
            return;
        const std::string setup = ReadXSetup(client, stop);
        bool open = !setup.empty() && ::write(server, setup.data(), setup.size()) == ssize_t(setup.size());
        char chunk[4096];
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

    LoopbackXDisplay m_display;
};

// A real X server behind a relay that passes every byte both ways until it
// is told to stall; from then on it passes nothing and holds the connections
// open, as a server that has hung does. Connections are served one after
// another (a program's probe, then its toolkit's).
class StallingXRelay {
public:
    // serverDisplay: the number of the real server's display (":N").
    explicit StallingXRelay(int serverDisplay)
        : m_display(
              [this, serverDisplay](int client, const std::atomic<bool>& stop) { Relay(client, serverDisplay, stop); })
    {
    }

    // As DISPLAY names it; empty when no display number was free.
    [[nodiscard]] const std::string& Display() const { return m_display.Display(); }
    void Stall() { m_stalled = true; }

private:
    void Relay(int client, int serverDisplay, const std::atomic<bool>& stop)
    {
        const int server = ConnectToXServer(serverDisplay);
        if (server < 0)
            return;
        char chunk[4096];
        bool open = true;
        while (open && !stop) {
            pollfd ends[] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (m_stalled || ::poll(ends, 2, 5) <= 0) {
                if (m_stalled)
                    ::usleep(5000);
                continue;
            }
            for (int from = 0; from < 2 && open; ++from) {
                if (ends[from].revents == 0)
                    continue;
                const ssize_t count = ::read(ends[from].fd, chunk, sizeof chunk);
                open = count > 0 && ::write(ends[1 - from].fd, chunk, size_t(count)) == count;
            }
        }
        ::close(server);
    }

    std::atomic<bool> m_stalled{false};
    // Last, so that its thread has ended before the rest goes.
    LoopbackXDisplay m_display;
};

// An X server of the test's own that serves each connection as its answers
// say in turn, the last for every later one.
class StandInXServer {
public:
    enum class Answer {
        Screenless, // a well-formed setup offering no screen, then a reply to every request
        ShortSetup, // a successful setup whose answer is 4 bytes long, then a reply to every request
        Nothing,    // takes the connection and never answers
    };

    explicit StandInXServer(std::vector<Answer> answers)
        : m_display([this, answers = std::move(answers)](int client, const std::atomic<bool>& stop) {
              const size_t turn = m_served++;
              Serve(client, answers[std::min(turn, answers.size() - 1)], stop);
          })
    {
    }

    // As DISPLAY names it; empty when no display number was free.
    [[nodiscard]] const std::string& Display() const { return m_display.Display(); }
    // The next connection is served as the first, for the next program.
    void Rewind() { m_served = 0; }

private:
    // Numbers in the byte order the client chose in its setup.
    class Words {
    public:
        explicit Words(bool littleEndian) : m_littleEndian(littleEndian) {}
        void Byte(uint8_t value) { bytes.push_back(char(value)); }
        void Card16(uint16_t value) { Number(value, 2); }
        void Card32(uint32_t value) { Number(value, 4); }
        std::string bytes;

    private:
        void Number(uint32_t value, int size)
        {
            for (int i = 0; i < size; ++i)
                Byte(uint8_t(value >> 8 * (m_littleEndian ? i : size - 1 - i)));
        }
        bool m_littleEndian;
    };

    static std::string SetupAnswer(Answer answer, bool littleEndian)
    {
        static constexpr char kVendor[] = "Stand-in";
        Words setup(littleEndian);
        setup.Byte(1); // success
        setup.Byte(0);
        setup.Card16(11);
        setup.Card16(0);
        if (answer == Answer::ShortSetup) {
            setup.Card16(1);
            setup.Card32(0);
            return setup.bytes;
        }
        setup.Card16(uint16_t((32 + sizeof kVendor - 1) / 4));
        setup.Card32(1);          // release
        setup.Card32(0x00200000); // resource id base
        setup.Card32(0x001fffff); // resource id mask
        setup.Card32(0);          // motion buffer
        setup.Card16(uint16_t(sizeof kVendor - 1));
        setup.Card16(0xffff); // maximum request length
        setup.Byte(0);        // screens
        setup.Byte(0);        // pixmap formats
        for (const uint8_t value : {0, 0, 32, 32, 8, 255, 0, 0, 0, 0})
            setup.Byte(value);
        setup.bytes.append(kVendor, sizeof kVendor - 1);
        return setup.bytes;
    }

    // Every request gets a reply of nothing but its sequence number.
    static void AnswerRequests(int client, bool littleEndian, const std::atomic<bool>& stop)
    {
        std::string pending;
        uint16_t sequence = 0;
        char chunk[4096];
        for (ssize_t count = 0; (count = ReadUnlessStopped(client, stop, chunk, sizeof chunk)) > 0;) {
            pending.append(chunk, size_t(count));
            while (pending.size() >= 4) {
                const auto low = uint8_t(pending[littleEndian ? 2 : 3]);
                const auto high = uint8_t(pending[littleEndian ? 3 : 2]);
                const size_t length = std::max<size_t>(1, size_t(low) | size_t(high) << 8) * 4;
                if (pending.size() < length)
                    break;
                pending.erase(0, length);
                Words reply(littleEndian);
                reply.Byte(1);
                reply.Byte(0);
                reply.Card16(++sequence);
                reply.bytes.resize(32, '\0');
                if (::write(client, reply.bytes.data(), reply.bytes.size()) != ssize_t(reply.bytes.size()))
                    return;
            }
        }
    }

    static void Serve(int client, Answer answer, const std::atomic<bool>& stop)
    {
        if (answer == Answer::Nothing)
            return Swallow(client, stop);
        const std::string setup = ReadXSetup(client, stop);
        if (setup.empty())
            return;
        const bool littleEndian = setup[0] == 'l';
        const std::string answered = SetupAnswer(answer, littleEndian);
        if (::write(client, answered.data(), answered.size()) == ssize_t(answered.size()))
            AnswerRequests(client, littleEndian, stop);
    }

    std::atomic<size_t> m_served{0};
    LoopbackXDisplay m_display;
};

// A compositor's socket at a path that serves each connection as its
// answers say in turn, the last for every later one.
class StandInCompositor {
public:
    enum class Answer {
        RoundTrip, // an unrelated event, then the done of the client's first wl_display.sync
        EverySync, // the done of every wl_display.sync, and never a global
        Garbage,   // text of another protocol, once the client has written
        Malformed, // an event of wl_display that it does not have, once the client has written
        Nothing,   // takes the requests and never answers
    };

    StandInCompositor(const std::string& socketPath, Answer answer)
        : StandInCompositor(socketPath, std::vector<Answer>{answer})
    {
    }
    StandInCompositor(const std::string& socketPath, std::vector<Answer> answers)
        : m_listener(
              [this, answers = std::move(answers)](int client, const std::atomic<bool>& stop) {
                  const size_t turn = m_served++;
                  Serve(client, answers[std::min(turn, answers.size() - 1)], stop);
              },
              socketPath)
    {
    }

    [[nodiscard]] bool Listening() const { return m_listener.Listening(); }
    // The next connection is served as the first, for the next program.
    void Rewind() { m_served = 0; }

private:
    // Events of one argument, in the host's byte order: the object id, then
    // the size << 16 | the opcode, then the argument.
    static void Event(std::string& events, uint32_t object, uint32_t opcode, uint32_t argument)
    {
        const uint32_t words[] = {object, uint32_t(kEventSize) << 16 | opcode, argument};
        events.append(reinterpret_cast<const char*>(words), sizeof words);
    }

    static bool Send(int client, const std::string& bytes)
    {
        return ::write(client, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    }

    // Answers the syncs among the client's requests (each a header of the
    // object id and of the size << 16 | the opcode), the first only or all.
    static void AnswerSyncs(int client, bool every, const std::atomic<bool>& stop)
    {
        std::string pending;
        char chunk[4096];
        for (ssize_t count = 0; (count = ReadUnlessStopped(client, stop, chunk, sizeof chunk)) > 0;) {
            pending.append(chunk, size_t(count));
            while (pending.size() >= 8) {
                uint32_t header[3] = {};
                std::memcpy(header, pending.data(), 8);
                const size_t size = header[1] >> 16;
                if (size < 8 || pending.size() < size)
                    break;
                if (header[0] == kDisplay && (header[1] & 0xFFFF) == kSync && size == kEventSize) {
                    std::memcpy(&header[2], pending.data() + 8, 4);
                    std::string events;
                    Event(events, kDisplay, kDeleteId, 99); // the end of an id the client never made
                    Event(events, header[2], kDone, 1);
                    Event(events, kDisplay, kDeleteId, header[2]);
                    if (!Send(client, events))
                        return;
                    if (!every)
                        return Swallow(client, stop);
                }
                pending.erase(0, size);
            }
        }
    }

    static void Serve(int client, Answer answer, const std::atomic<bool>& stop)
    {
        if (answer == Answer::RoundTrip || answer == Answer::EverySync)
            return AnswerSyncs(client, answer == Answer::EverySync, stop);
        char chunk[4096];
        if (answer != Answer::Nothing && ReadUnlessStopped(client, stop, chunk, sizeof chunk) <= 0)
            return;
        if (answer == Answer::Garbage) {
            static constexpr char kText[] = "HTTP/1.1 400 Bad Request\r\n\r\n";
            if (!Send(client, std::string(kText, sizeof kText - 1)))
                return;
        } else if (answer == Answer::Malformed) {
            std::string events;
            Event(events, kDisplay, kNoSuchEvent, 0);
            if (!Send(client, events))
                return;
        }
        Swallow(client, stop);
    }

    static constexpr size_t kEventSize = 12;
    static constexpr uint32_t kDisplay = 1;
    static constexpr uint32_t kSync = 0;
    static constexpr uint32_t kDeleteId = 1;
    static constexpr uint32_t kDone = 0;
    static constexpr uint32_t kNoSuchEvent = 77;

    std::atomic<size_t> m_served{0};
    LoopbackListener m_listener;
};

} // namespace qvtest
