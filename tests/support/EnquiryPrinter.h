#pragma once
// A network printer on loopback with canned replies.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvtest {

// Answers every enquiry of its table as soon as it has read it, in a thread of
// its own, over as many connections as come; keeps everything it read.
class EnquiryPrinter {
public:
    explicit EnquiryPrinter(QMap<QByteArray, QByteArray> answers) : m_answers(std::move(answers))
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
    ~EnquiryPrinter()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    EnquiryPrinter(const EnquiryPrinter&) = delete;
    EnquiryPrinter& operator=(const EnquiryPrinter&) = delete;

    QString Port() const { return QStringLiteral("TCP/IP:127.0.0.1:%1").arg(m_port); }
    QByteArray Received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    static bool Ready(int fd)
    {
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, 5) > 0;
    }
    void Serve()
    {
        while (!m_stop) {
            if (!Ready(m_listener))
                continue;
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            QByteArray pending;
            char buffer[256];
            while (!m_stop) {
                if (!Ready(fd))
                    continue;
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                pending.append(buffer, got);
                {
                    std::lock_guard lock(m_mutex);
                    m_received.append(buffer, got);
                }
                for (auto answer = m_answers.cbegin(); answer != m_answers.cend(); ++answer)
                    if (pending.endsWith(answer.key())) {
                        pending.clear();
                        if (!answer.value().isEmpty())
                            (void)::write(fd, answer.value().constData(), size_t(answer.value().size()));
                    }
            }
            ::close(fd);
        }
    }

    const QMap<QByteArray, QByteArray> m_answers;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QByteArray m_received;
    std::thread m_thread;
};

} // namespace qvtest
