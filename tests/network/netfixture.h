/*
 * Gives each network test a running test FTP server, a local temporary folder, and sessions whose
 * client is the curl client wrapped in a recorder. Every folder change a session asks of its
 * client is appended to the fixture's folders vector, which tests clear and compare. connected()
 * builds a session from settings(), then opens and connects it.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "network/curlftpclient.h"
#include "network/ftpsession.h"
#include "support/ftpserver.h"
#include "support/tempfolder.h"

namespace pottiva::test {

// The real client, with every folder change it is asked for written down.
class RecordingFtpClient final : public FtpClient {
public:
    // Holds a reference to the vector, so the vector must outlive this client; in NetFixture it is
    // the fixture's own member.
    RecordingFtpClient(std::unique_ptr<FtpClient> real, std::vector<std::string>& folders)
        : m_real(std::move(real)), m_folders(folders)
    { }
    bool open(std::string_view agent, std::string_view proxy) override { return m_real->open(agent, proxy); }
    bool connect(const FtpLogin& login, bool passive) override { return m_real->connect(login, passive); }
    // The path is recorded before the real call, so changes the server refuses are recorded too.
    bool changeFolder(std::string_view path) override
    {
        m_folders.emplace_back(path);
        return m_real->changeFolder(path);
    }
    bool getFile(std::string_view remoteName, const fs::path& localPath) override
    {
        return m_real->getFile(remoteName, localPath);
    }
    bool putFile(const fs::path& localPath, std::string_view remoteName) override
    {
        return m_real->putFile(localPath, remoteName);
    }
    unsigned long lastError() const override { return m_real->lastError(); }
    FtpResponse lastResponse() const override { return m_real->lastResponse(); }
    void close() override { m_real->close(); }
    void cancel() override { m_real->cancel(); }

private:
    std::unique_ptr<FtpClient> m_real;
    std::vector<std::string>& m_folders;
};

// A served copy of server/, a program folder, and a session between them.
struct NetFixture : testing::Test {
    TestFtpServer server;
    TempFolder local;
    std::vector<std::string> folders;

    FtpSettings settings() const
    {
        FtpSettings s;
        s.host = "127.0.0.1";
        s.port = server.port();
        s.user = server.user();
        s.password = server.password();
        return s;
    }
    // The timeouts reach only the curl client; by default a default-built FtpTimeouts is used.
    std::unique_ptr<FtpSession> session(const FtpSettings& s, const FtpTimeouts& timeouts = {})
    {
        auto made =
            std::make_unique<FtpSession>(std::make_unique<RecordingFtpClient>(MakeCurlFtpClient(timeouts), folders));
        made->loadSettings(s);
        return made;
    }
    // Opened and connected; fails the test otherwise.
    std::unique_ptr<FtpSession> connected()
    {
        auto s = session(settings());
        // EXPECT rather than ASSERT, so a failed step still returns the session and the test goes
        // on to fail at its own checks.
        EXPECT_TRUE(s->openSession().empty());
        EXPECT_TRUE(s->connectToServer().empty());
        EXPECT_TRUE(s->active());
        return s;
    }
};

}  // namespace pottiva::test
