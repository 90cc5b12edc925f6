/*
 * Runs a Python web server as a child process on a temporary folder and stops it again, linked by
 * two pipes: the child's first stdout line "PORT n" gives the port, and stop() closes the child's
 * stdin, sends SIGTERM and reaps it. The constructor makes the folder, then calls start(). If
 * start() throws, the constructor runs stop() and removes the folder before rethrowing, and the
 * destructor does the same cleanup. write() places files in the folder for the server to serve,
 * and url() builds addresses from the port read at start.
 */
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pottiva::test {

// A real web server on 127.0.0.1 for one test: Python's http.server
// (support/webserve.py) serving a temporary folder on a free port, stopped
// when it goes. Besides the folder's files it answers redirects, a page
// without a length and a slow page (see the script). Qt-free, for GoogleTest
// and QtTest alike. Throws std::runtime_error when the server cannot start.
// With `tls` it speaks HTTPS with the self-signed certificate of certFile().
class TestHttpServer {
public:
    explicit TestHttpServer(bool tls = false) : m_tls(tls)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pottiva-web-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so pattern names the new folder afterwards; a
        // throw here leaves nothing to clean up.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_root = pattern;
        try {
            start();
        } catch (...) {
            // If start() got past its first pipe, m_stdin already holds that write end and stop()
            // closes it; m_pid stays -1 when spawning failed, so nothing is killed, while a child
            // that never printed its port is killed and reaped.
            stop();
            std::error_code ec;
            std::filesystem::remove_all(m_root, ec);
            throw;
        }
    }
    ~TestHttpServer()
    {
        stop();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:PORT/path", or https.
    std::string url(std::string_view path) const
    {
        return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + "/"
               + std::string(path);
    }
    // The certificate lies in the script's own folder, as does the key that start() passes with
    // it.
    static std::string certFile() { return Beside("webserve-cert.pem"); }
    void write(std::string_view relative, std::string_view bytes) const
    {
        std::filesystem::create_directories((m_root / relative).parent_path());
        std::ofstream f(m_root / relative, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    static std::string Beside(const char* name)
    {
        return (std::filesystem::path(POTTIVA_WEB_SERVE_SCRIPT).parent_path() / name).string();
    }

    void start()
    {
        int in[2];
        int out[2];
        // O_CLOEXEC keeps every pipe end out of the child except the copies dup2'd onto 0 and 1,
        // which lose the flag.
        if (::pipe2(in, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        // Kept open while the child runs; closing it gives the child end-of-file on its stdin.
        m_stdin = in[1];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<std::string> args = {"/usr/bin/python3", POTTIVA_WEB_SERVE_SCRIPT, "--root", m_root.string()};
        if (m_tls)
            args.insert(args.end(), {"--tls", certFile(), Beside("webserve-key.pem")});
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawn returns its error number rather than setting errno, hence strerror(rc)
        // below.
        const int rc = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        if (rc != 0) {
            m_pid = -1;
            ::close(out[0]);
            throw std::runtime_error(std::string("cannot start the web server: ") + std::strerror(rc));
        }
        // Reads one byte at a time up to the first newline, so nothing past it is taken, and each
        // byte waits at most 20 s. A timeout or end of file leaves a partial line that fails the
        // PORT check.
        std::string line;
        char ch = 0;
        pollfd p{out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos) {
            if (::poll(&p, 1, 20000) <= 0 || ::read(out[0], &ch, 1) != 1)
                break;
            line.push_back(ch);
        }
        ::close(out[0]);
        if (line.rfind("PORT ", 0) != 0)
            throw std::runtime_error("the web server did not start: " + line);
        // For "PORT 41873\n", atoi reads from the sixth character and stops at the newline, giving
        // 41873.
        m_port = std::atoi(line.c_str() + 5);
    }

    void stop()
    {
        if (m_stdin >= 0)
            ::close(m_stdin);
        m_stdin = -1;
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            // Retried on EINTR so the child is still reaped when a signal interrupts the wait.
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
        }
        m_pid = -1;
    }

    std::filesystem::path m_root;
    bool m_tls = false;
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_port = 0;
};

}  // namespace pottiva::test
