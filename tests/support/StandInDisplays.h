#pragma once
// Display servers that fail the way real ones do, for the programs' display
// probe and for the programs themselves: X servers that pass the connection
// setup and then answer nothing, stall at the first window a client maps or
// at any moment, offer no screen, answer a setup too short to use, or answer
// one connection and stall the next; compositors that answer a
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

// The length of the X request at the start of the bytes a client sent, in
// the byte order it chose in its setup (a length of 0 is a big request's,
// whose length follows); 0 while its header is not all there.
inline size_t XRequestLength(const std::string& pending, bool littleEndian)
{
    const auto number = [&pending, littleEndian](size_t at, size_t size) {
        size_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value |= size_t(uint8_t(pending[at + (littleEndian ? i : size - 1 - i)])) << 8 * i;
        return value;
    };
    if (pending.size() < 4)
        return 0;
    if (const size_t words = number(2, 2); words != 0)
        return words * 4;
    return pending.size() < 8 ? 0 : std::max<size_t>(number(4, 4), 2) * 4;
}

// An X server that relays each connection to a real server and its replies
// back until the connection stalls: from then on it passes nothing either
// way, takes whatever the client writes, and the client waits for ever, as
// on a server that hangs. It relays bytes, not descriptors: a client that
// paints through it must not ask the server for shared memory, which comes as
// a descriptor (Qt: QT_XCB_NO_MITSHM=1).
class StallingXRelay {
public:
    enum class When {
        AfterSetup, // once the connection setup has passed: the client connects, and no request is answered
        AtFirstMap, // at the connection's first request that maps a window, which is not passed on
        Told,       // once Stall() is called, every connection at once
    };

    // serverDisplay: the number of the real server's display (":N").
    explicit StallingXRelay(int serverDisplay, When when = When::Told)
        : m_display([this, serverDisplay, when](int client, const std::atomic<bool>& stop) {
              Serve(client, serverDisplay, when, stop);
          })
    {
    }

    // As DISPLAY names it; empty when no display number was free.
    [[nodiscard]] const std::string& Display() const { return m_display.Display(); }
    void Stall() { m_told = true; }

private:
    static constexpr uint8_t kMapWindow = 8;

    static bool Send(int to, const char* bytes, size_t size) { return ::write(to, bytes, size) == ssize_t(size); }

    void Serve(int client, int serverDisplay, When when, const std::atomic<bool>& stop)
    {
        const int server = ConnectToXServer(serverDisplay);
        if (server < 0)
            return;
        const std::string setup = ReadXSetup(client, stop);
        const bool littleEndian = !setup.empty() && setup[0] == 'l';
        bool open = !setup.empty() && Send(server, setup.data(), setup.size());
        std::string requests;
        bool stalled = false;
        char chunk[65536];
        while (open && !stop && !stalled) {
            stalled = when == When::Told && m_told;
            pollfd ends[] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (stalled || ::poll(ends, 2, 5) <= 0)
                continue;
            if (ends[1].revents != 0) {
                const ssize_t count = ::read(server, chunk, sizeof chunk);
                open = count > 0 && Send(client, chunk, size_t(count));
            }
            if (!open || ends[0].revents == 0)
                continue;
            const ssize_t count = ::read(client, chunk, sizeof chunk);
            open = count > 0;
            requests.append(chunk, size_t(std::max<ssize_t>(count, 0)));
            // Whole requests only, so that the one that stalls is never passed on in part.
            for (size_t length = 0; open && !stalled && (length = XRequestLength(requests, littleEndian)) != 0 &&
                                    requests.size() >= length;
                 requests.erase(0, length)) {
                stalled = when == When::AfterSetup || (when == When::AtFirstMap && uint8_t(requests[0]) == kMapWindow);
                open = stalled || Send(server, requests.data(), length);
            }
        }
        if (stalled)
            Swallow(client, stop);
        ::close(server);
    }

    std::atomic<bool> m_told{false};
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
            for (size_t length = 0;
                 (length = XRequestLength(pending, littleEndian)) != 0 && pending.size() >= length;) {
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
