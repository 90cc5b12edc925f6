/*
 * Turns FtpClient calls into ordered lists of FtpReport for the windows and the command line to
 * show, and formats the ErrorOut texts. FtpSession keeps two flags: m_opened after openSession()
 * and m_active after connectToServer(). A connect does nothing until the session is opened, and a
 * fetch is refused until it is active. Each failure reads lastError(), and lastResponse() for a
 * server error, right after the failing call, before another call can replace them.
 */
#include "network/ftpsession.h"

#include "data/codec.h"

namespace pottiva {

std::string ExtendedErrorText(const FtpReport& r)
{
    if (!r.server)
        return {};
    // Label "rcd" with reply 550 "No such" gives "rcd Extd Err: 550 No such".
    return r.label + " Extd Err: " + std::to_string(r.server->number) + " " + Cp1252ToUtf8(r.server->text);
}

std::string FailureText(const FtpReport& r)
{
    return r.label + " Err: " + std::to_string(r.code);
}

std::string CloseQuestionText(const FtpReport& r)
{
    return FailureText(r) + "\r\n" + "Close Connection and Session?";
}

FtpSettings FtpSettingsFrom(const Settings& s)
{
    // Built in FtpSettings member order: host, user, password, proxy, port.
    return FtpSettings{s.ftpHost, s.ftpUser, s.ftpPassword, s.ftpProxy, s.ftpPort};
}

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || ch == '/' || ch == '\\')
            return false;
    }
    return true;
}

FtpSession::FtpSession(std::unique_ptr<FtpClient> client) : m_client(std::move(client)) { }

FtpSession::~FtpSession()
{
    closeSession();
}

void FtpSession::loadSettings(const FtpSettings& s)
{
    m_settings = s;
}

// Must follow the failing client call directly, as the client keeps only its latest failure.
FtpReport FtpSession::libraryError(std::string_view label) const
{
    FtpReport r;
    r.kind = FtpReport::Kind::LibraryError;
    r.code = m_client->lastError();
    r.label = std::string(label);
    if (r.code == kFtpServerError)
        r.server = m_client->lastResponse();
    return r;
}

namespace {

FtpReports Notice(std::string_view text)
{
    FtpReport r;
    r.notice = std::string(text);
    return {r};
}

}  // namespace

FtpReports FtpSession::openSession()
{
    m_opened = m_client->open(kFtpAgent, m_settings.proxy);
    if (!m_opened)
        return {libraryError("InternetOpen")};
    return {};
}

FtpReports FtpSession::connectToServer()
{
    // No reports: connecting while already active, or before an open, changes nothing.
    if (m_active || !m_opened)
        return {};
    if (m_settings.host.empty())
        return Notice(kEnterServerName);
    const FtpLogin login{m_settings.host, m_settings.port, m_settings.user, m_settings.password, m_settings.proxy};
    // Passive always: the server is reached through home routers and
    // firewalls that refuse its connections back.
    m_active = m_client->connect(login, true);
    if (!m_active)
        return {libraryError("InternetConnect")};
    return {};
}

FtpReports FtpSession::changeRemoteFolder(std::string_view path)
{
    if (path.empty())
        return Notice(kEnterFolder);
    std::string folder(path);
    // A folder given as "host/path" is taken from where the host name would
    // end, the way the older program cut it, wherever the name stood.
    if (path.find(m_settings.host) != std::string_view::npos)
        folder = std::string(path.substr(std::min(m_settings.host.size(), path.size())));
    if (folder.empty())
        folder = "/";
    if (!m_client->changeFolder(folder))
        return {libraryError("rcd")};
    return {};
}

FtpReports FtpSession::hamtaFil(std::string_view folder, std::string_view name, const fs::path& localFolder)
{
    if (!m_active)
        return Notice(kNotInSession);
    // The name becomes a local path: only a plain name stays in the folder.
    if (!IsPlainFileName(name)) {
        std::string shown(name);
        for (char& ch : shown) {
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
                ch = '?';
        }
        return Notice("The server offered a file name that is not safe to write: \"" + Cp1252ToUtf8(shown) + "\".");
    }
    // A failed folder change is reported, yet the fetch is still tried.
    FtpReports reports = changeRemoteFolder(folder);
    if (!m_client->getFile(name, FileIn(localFolder, name)))
        reports.push_back(libraryError("FtpGetFile"));
    return reports;
}

FtpReports FtpSession::putFile(const fs::path& localPath, std::string_view remoteName, bool& stored)
{
    stored = m_client->putFile(localPath, remoteName);
    if (!stored)
        return {libraryError("FtpPutFile")};
    return {};
}

void FtpSession::closeSession()
{
    // The client is closed only when something was opened. Clearing the host afterwards makes a
    // later connect answer "Please enter a server name!" until settings are loaded again.
    if (m_opened || m_active)
        m_client->close();
    m_opened = false;
    m_active = false;
    m_settings.host.clear();
    m_settings.user.clear();
    m_settings.password.clear();
    m_settings.proxy.clear();
}

void FtpSession::cancel()
{
    m_client->cancel();
}

}  // namespace pottiva
