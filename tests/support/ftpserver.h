#pragma once

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pottiva::test {

// A real FTP server on 127.0.0.1 for one test: copies a server folder (by
// default the project's server/) into a temporary folder, serves it with
// server/serve.py on a free port and stops it when it goes. Uploads are
// allowed only into pottiva/upload, as on a real installation. Qt-free, for
// GoogleTest and QtTest alike. Throws std::runtime_error when the server
// cannot start.
class TestFtpServer {
public:
    static constexpr std::string_view kUser = "cook";
    static constexpr std::string_view kPassword = "s3cret-pass";

    explicit TestFtpServer(const std::filesystem::path& tree = POTTIVA_SERVER_DIR,
                           std::string user = std::string(kUser), std::string password = std::string(kPassword))
        : m_user(std::move(user)), m_password(std::move(password))
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pottiva-ftp-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_root = pattern;
        try {
            copyTree(tree);
            start();
        } catch (...) {
            stop();
            std::error_code ec;
            std::filesystem::remove_all(m_root, ec);
            throw;
        }
    }
    ~TestFtpServer()
    {
        stop();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    TestFtpServer(const TestFtpServer&) = delete;
    TestFtpServer& operator=(const TestFtpServer&) = delete;

    int port() const { return m_port; }
    const std::string& user() const { return m_user; }
    const std::string& password() const { return m_password; }
    // The served folder (it holds pottiva/).
    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path operator/(std::string_view relative) const { return m_root / relative; }

    void write(std::string_view relative, std::string_view bytes) const
    {
        std::filesystem::create_directories((m_root / relative).parent_path());
        std::ofstream f(m_root / relative, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read(std::string_view relative) const
    {
        std::ifstream f(m_root / relative, std::ios::binary);
        if (!f)
            throw std::runtime_error("missing server file " + std::string(relative));
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

    // The server goes down, its port closed, and comes back on the same port
    // serving the same folder, as a real server after a restart.
    void goDown() { stop(); }
    void comeBack() { start(m_port); }

    // "settings.ini" lines that point a program folder at this server.
    std::string settingsIni() const
    {
        return "ftp_host=127.0.0.1\r\nftp_port=" + std::to_string(m_port) + "\r\nftp_user=" + m_user
               + "\r\nftp_password=" + m_password + "\r\n";
    }

private:
    void copyTree(const std::filesystem::path& from)
    {
        std::filesystem::copy(from, m_root, std::filesystem::copy_options::recursive);
        // The script and its notes are not part of what is served.
        std::error_code ec;
        std::filesystem::remove(m_root / "serve.py", ec);
        std::filesystem::remove(m_root / "README.md", ec);
        std::filesystem::remove(m_root / ".gitattributes", ec);
        std::filesystem::create_directories(m_root / "pottiva" / "upload");
    }

    void start(int port = 0)
    {
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        m_stdin = in[1];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const std::string script = POTTIVA_SERVE_SCRIPT;
        const std::string root = m_root.string();
        std::vector<std::string> args = {"/usr/bin/python3",   script,   "--root", root,         "--port",
                                         std::to_string(port), "--user", m_user,   "--password", m_password};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        if (rc != 0) {
            m_pid = -1;
            ::close(out[0]);
            throw std::runtime_error(std::string("cannot start the FTP server: ") + std::strerror(rc));
        }
        // The first line says where it listens; a server that does not say so
        // within a while failed to start.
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
            throw std::runtime_error("the FTP server did not start: " + line);
        m_port = std::atoi(line.c_str() + 5);
    }

    void stop()
    {
        if (m_stdin >= 0)
            ::close(m_stdin);  // the script ends by itself when its input closes
        m_stdin = -1;
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
        }
        m_pid = -1;
    }

    std::filesystem::path m_root;
    std::string m_user;
    std::string m_password;
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_port = 0;
};

// A port on 127.0.0.1 that nothing listens on: taken from the system, then
// let go. A connection to it is refused at once.
inline int ClosedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                    && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    if (!ok)
        throw std::runtime_error("no free port");
    return ntohs(address.sin_port);
}

}  // namespace pottiva::test
