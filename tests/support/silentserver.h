#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pottiva::test {

// A socket listening on a free port of 127.0.0.1, and that port in `port`;
// the socket is -1 and the port zero when it could not be set up.
inline int ListenOnLoopback(int& port)
{
    port = 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0)
        return fd;
    socklen_t len = sizeof a;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    return fd;
}

// A listening socket on 127.0.0.1 that takes connections and never answers:
// a server that hangs. The socket goes with the object, whatever a test
// checks in between.
class SilentServer {
public:
    SilentServer() { m_fd = ListenOnLoopback(m_port); }
    ~SilentServer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // Zero when the socket could not be set up.
    int port() const { return m_port; }
    // A client has connected and waits for the greeting that never comes.
    bool hasCaller() const
    {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

}  // namespace pottiva::test
