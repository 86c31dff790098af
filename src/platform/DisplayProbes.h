#pragma once
// Bounded questions to the display servers a platform plugin would connect
// to: each is asked for a full round trip, so that a server that takes the
// connection (or even its setup) and then stalls never passes for one that
// works.

#include <QByteArray>
#include <QDeadlineTimer>

#include <sys/types.h>

namespace platform {

enum class DisplayReply {
    Answered, // the server completed a round trip
    Refused,  // no server, or one that refused, closed, or answered no display protocol
    Silent,   // the server took the connection and did not answer in time
};

// An X server asked in a child process: the client library waits for the
// server's replies without a limit, and a server that stalls would hold the
// program for ever. The child connects, asks for the input focus (a request
// every server answers) and says whether the reply came; it is ended, with
// its connection, when the answer does not come in time.
class XServerProbe {
public:
    // Starts asking the server of the display name (DISPLAY's form) at once.
    explicit XServerProbe(const QByteArray& displayName);
    ~XServerProbe();
    XServerProbe(const XServerProbe&) = delete;
    XServerProbe& operator=(const XServerProbe&) = delete;

    [[nodiscard]] DisplayReply Reply(const QDeadlineTimer& deadline) const;

private:
    pid_t m_child = -1;
    int m_answer = -1;
};

// A compositor asked on its socket (a path, or a name in XDG_RUNTIME_DIR, as
// WAYLAND_DISPLAY gives it) for a round trip in its own wire protocol: only
// the done event of the callback the request creates counts as an answer.
[[nodiscard]] DisplayReply CompositorReply(const QByteArray& socketName, const QDeadlineTimer& deadline);

} // namespace platform
