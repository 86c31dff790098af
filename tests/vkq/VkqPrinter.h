#pragma once
// A printer that speaks the VKQ commands on a loopback port: each command line
// it reads is answered with the reply the test gave for that line, whole or in
// pieces with a pause between them; it keeps what it read.

#include "support/LoopbackListener.h"

#include <QByteArray>
#include <QMap>

#include <mutex>

class VkqPrinter {
public:
    struct Reply {
        QByteArray bytes;
        // Sent in pieces of this size (0: whole), with the pause between them.
        int pieceSize = 0;
        int pauseMs = 0;
        // After the reply the printer keeps sending until the connection ends.
        bool streamForever = false;
    };

    uint16_t Port() const { return m_listener.Port(); }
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
    void Serve(int fd, const std::atomic<bool>& stop)
    {
        QByteArray pending;
        bool streaming = false;
        while (!stop) {
            if (streaming) {
                static const QByteArray stream(4096, 'x');
                if (::send(fd, stream.constData(), size_t(stream.size()), MSG_NOSIGNAL | MSG_DONTWAIT) < 0)
                    ::usleep(200);
                continue;
            }
            if (!LoopbackListener::Ready(fd))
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
                Send(fd, reply, stop);
                streaming = reply.streamForever;
            }
        }
    }
    static void Send(int fd, const Reply& reply, const std::atomic<bool>& stop)
    {
        const qsizetype piece = reply.pieceSize > 0 ? reply.pieceSize : qMax<qsizetype>(1, reply.bytes.size());
        for (qsizetype at = 0; at < reply.bytes.size() && !stop; at += piece) {
            if (at > 0)
                ::usleep(useconds_t(reply.pauseMs) * 1000);
            (void)!::send(fd, reply.bytes.constData() + at, size_t(qMin(piece, reply.bytes.size() - at)), MSG_NOSIGNAL);
        }
    }

    mutable std::mutex m_mutex;
    QMap<QByteArray, Reply> m_replies;
    QByteArray m_received;
    // Last, so that its thread stops before the members it uses go.
    LoopbackListener m_listener{[this](int fd, const std::atomic<bool>& stop) { Serve(fd, stop); }};
};
