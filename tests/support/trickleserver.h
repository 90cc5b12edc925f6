#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "support/silentserver.h"

namespace pottiva::test {

// A web server on 127.0.0.1 for one request, which it answers with the
// headers and the first byte of a page and then holds the rest back: a
// transfer caught in the middle. It tells when those first bytes have gone
// out and when the client hung up before the page was whole, so that a test
// cancels a fetch that has demonstrably begun and sees that it stopped.
class TricklingServer {
public:
    static constexpr int kPageBytes = 60;

    TricklingServer()
    {
        m_fd = ListenOnLoopback(m_port);
        if (m_port == 0)
            return;
        m_thread = std::thread([this] { serve(); });
    }
    ~TricklingServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TricklingServer(const TricklingServer&) = delete;
    TricklingServer& operator=(const TricklingServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/page.html"; }
    // The headers and the first byte of the page have been sent.
    bool started() const { return m_started; }
    // The client closed the connection while the page was still coming.
    bool hungUp() const { return m_hungUp; }

private:
    // Waits until `fd` is readable, or the server is told to stop.
    bool readable(int fd) const
    {
        while (!m_stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) == 1)
                return true;
        }
        return false;
    }

    void serve()
    {
        if (!readable(m_fd))
            return;
        const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && readable(client)) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        if (request.find("\r\n\r\n") != std::string::npos) {
            const std::string start = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                                      + std::to_string(kPageBytes) + "\r\n\r\n<";
            if (::send(client, start.data(), start.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(start.size())) {
                m_started = true;
                // The rest never comes; the client's end of the connection shows
                // as readable with nothing to read.
                while (readable(client)) {
                    if (::recv(client, buffer, sizeof buffer, 0) <= 0) {
                        m_hungUp = true;
                        break;
                    }
                }
            }
        }
        ::close(client);
    }

    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_hungUp{false};
    std::thread m_thread;
};

}  // namespace pottiva::test
