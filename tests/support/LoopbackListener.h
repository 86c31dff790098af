#pragma once
// A listening socket on the loopback address (or a local socket) whose
// connections are served one after another in a thread of its own, for
// printers that tests put on the network and for stand-in display servers.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class LoopbackListener {
public:
    // Serves one accepted connection until it ends or stop becomes true; the
    // listener closes the descriptor afterwards.
    using Serve = std::function<void(int fd, const std::atomic<bool>& stop)>;

    // A receive buffer size other than 0 gives the accepted connections that
    // window, so that the system acknowledges little more than was read. A
    // port other than 0 is taken when it is free (Port() tells).
    explicit LoopbackListener(Serve serve, int receiveBuffer = 0, uint16_t port = 0) : m_serve(std::move(serve))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer > 0)
            ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Accept(); });
    }
    // The same on a local socket at the path; Port() stays 0, Listening() tells.
    LoopbackListener(Serve serve, const std::string& socketPath) : m_serve(std::move(serve))
    {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (socketPath.size() >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 4) != 0)
            return;
        m_thread = std::thread([this] { Accept(); });
    }
    ~LoopbackListener()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // 0 when the listener could not be set up.
    uint16_t Port() const { return m_port; }
    bool Listening() const { return m_thread.joinable(); }
    // Whether a further connection waits to be served.
    bool ConnectionWaiting() const { return Ready(m_listener); }
    // Whether the descriptor has input within a few milliseconds.
    static bool Ready(int fd)
    {
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, 5) > 0;
    }

private:
    void Accept()
    {
        while (!m_stop) {
            if (!Ready(m_listener))
                continue;
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            m_serve(fd, m_stop);
            ::close(fd);
        }
    }

    Serve m_serve;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
