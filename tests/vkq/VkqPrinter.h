#pragma once
// A printer that speaks the VKQ commands on a loopback port, in a thread of its
// own: each command line it reads is answered with the reply the test gave for
// that line, whole or in pieces with a pause between them; it keeps what it read.

#include <QByteArray>
#include <QList>
#include <QMap>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class VkqPrinter {
public:
    struct Reply {
        QByteArray bytes;
        // Sent in pieces of this size (0: whole), with the pause between them.
        int pieceSize = 0;
        int pauseMs = 0;
        // After the reply the printer keeps sending this byte until the test ends.
        bool streamForever = false;
    };

    VkqPrinter()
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
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~VkqPrinter()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    VkqPrinter(const VkqPrinter&) = delete;
    VkqPrinter& operator=(const VkqPrinter&) = delete;

    uint16_t Port() const { return m_port; }
    // The reply to a command line (given without its CR LF).
    void Answer(const QByteArray& line, Reply reply)
    {
        std::lock_guard lock(m_mutex);
        m_replies.insert(line, std::move(reply));
    }
    void Answer(const QByteArray& line, const QByteArray& bytes) { Answer(line, Reply{bytes}); }
    QByteArray Received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    void Serve()
    {
        while (!m_stop) {
            if (!Ready(m_listener))
                continue;
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                ServeConnection(fd);
                ::close(fd);
            }
        }
    }
    void ServeConnection(int fd)
    {
        QByteArray pending;
        bool streaming = false;
        while (!m_stop) {
            if (streaming) {
                static const QByteArray stream(4096, 'x');
                if (::send(fd, stream.constData(), size_t(stream.size()), MSG_NOSIGNAL | MSG_DONTWAIT) < 0)
                    ::usleep(200);
                continue;
            }
            if (!Ready(fd))
                continue;
            char buffer[4096];
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0)
                return;
            pending.append(buffer, got);
            {
                std::lock_guard lock(m_mutex);
                m_received.append(buffer, got);
            }
            qsizetype end = 0;
            while ((end = pending.indexOf("\r\n")) >= 0) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 2);
                Reply reply;
                {
                    std::lock_guard lock(m_mutex);
                    reply = m_replies.value(line);
                }
                Send(fd, reply);
                streaming = reply.streamForever;
            }
        }
    }
    void Send(int fd, const Reply& reply)
    {
        const qsizetype piece = reply.pieceSize > 0 ? reply.pieceSize : qMax<qsizetype>(1, reply.bytes.size());
        for (qsizetype at = 0; at < reply.bytes.size() && !m_stop; at += piece) {
            if (at > 0)
                ::usleep(useconds_t(reply.pauseMs) * 1000);
            (void)!::send(fd, reply.bytes.constData() + at, size_t(qMin(piece, reply.bytes.size() - at)), MSG_NOSIGNAL);
        }
    }
    static bool Ready(int fd)
    {
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, 5) > 0;
    }

    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QMap<QByteArray, Reply> m_replies;
    QByteArray m_received;
    std::thread m_thread;
};
