#include "ConnectionHold.h"

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

ConnectionHold::~ConnectionHold() { Release(); }

int ConnectionHold::Take(qintptr descriptor)
{
    Release();
    m_descriptor = ::fcntl(int(descriptor), F_DUPFD_CLOEXEC, 0);
    return m_descriptor >= 0 ? 0 : errno;
}

void ConnectionHold::Release()
{
    if (m_descriptor >= 0)
        ::close(std::exchange(m_descriptor, -1));
}

bool ConnectionHold::PeerReset() const
{
    tcp_info info{};
    socklen_t length = sizeof info;
    return m_descriptor < 0 || ::getsockopt(m_descriptor, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
           info.tcpi_state == TCP_CLOSE;
}
