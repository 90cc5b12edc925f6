#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/settings.h"
#include "network/ftpclient.h"

namespace pottiva {

// The notices a session shows with OK and the program's title.
inline constexpr std::string_view kNotInSession = "Not in session";
inline constexpr std::string_view kEnterServerName = "Please enter a server name!";
inline constexpr std::string_view kEnterFolder = "Please enter the directory to CD";
// The short name the session gives the client library.
inline constexpr std::string_view kFtpAgent = "recipe net";

// One thing the user must see. The session never shows anything itself: each
// operation returns its reports in order, and the window (on its own thread)
// or the command line shows them.
struct FtpReport {
    enum class Kind { Notice, LibraryError } kind = Kind::Notice;
    // Notice: shown with OK and the program's title. UTF-8, as every message:
    // bytes from the server in it (a name) are taken as Windows-1252 and
    // converted, so the window and the command line show them alike.
    std::string notice;
    unsigned long code = 0;  // LibraryError: the failure number
    std::string label;  // "InternetOpen", "InternetConnect", "rcd", "FtpGetFile", "FtpPutFile"
    std::optional<FtpResponse> server;  // set when code == kFtpServerError
};
using FtpReports = std::vector<FtpReport>;

// ErrorOut's two texts, in UTF-8. The first only when the report carries the
// server's reply: label + " Extd Err: " + number + " " + text, the reply taken
// as Windows-1252. The second always:
// label + " Err: " + code + CR LF + "Close Connection and Session?", asked
// with Yes and No; Yes closes the session.
std::string ExtendedErrorText(const FtpReport& r);
std::string CloseQuestionText(const FtpReport& r);
// The failure alone, label + " Err: " + code, for where nobody can answer
// the question (the command line).
std::string FailureText(const FtpReport& r);

// The connection settings. UTF-8 as "settings.ini" holds them.
struct FtpSettings {
    std::string host;
    std::string user;
    std::string password;
    std::string proxy;
    int port = 21;
};
FtpSettings FtpSettingsFrom(const Settings& s);

// A plain file name that stays in the folder it is written to: not empty,
// not "." or "..", no "/" or "\", no control bytes.
bool IsPlainFileName(std::string_view name);

// One FTP session of a window: its state and the operations the windows and
// the command line call. One operation at a time.
class FtpSession {
public:
    explicit FtpSession(std::unique_ptr<FtpClient> client);
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    void loadSettings(const FtpSettings& s);
    const FtpSettings& settings() const { return m_settings; }

    FtpReports openSession();
    FtpReports connectToServer();
    // A path that holds the server's host name is cut after it; an empty
    // result is "/". A failed change is reported; the caller goes on.
    FtpReports changeRemoteFolder(std::string_view path);
    // Fetches `name` from `folder` into localFolder/name. Refuses a name that
    // is no plain file name before anything is fetched.
    FtpReports hamtaFil(std::string_view folder, std::string_view name, const fs::path& localFolder);
    // `stored` tells whether the server holds the file.
    FtpReports putFile(const fs::path& localPath, std::string_view remoteName, bool& stored);
    // Closes the connection and clears host, user, password and proxy.
    void closeSession();

    bool active() const { return m_active; }
    bool opened() const { return m_opened; }
    // Thread-safe: the operation running on another thread ends soon.
    void cancel();

private:
    FtpReport libraryError(std::string_view label) const;

    std::unique_ptr<FtpClient> m_client;
    FtpSettings m_settings;
    bool m_opened = false;
    bool m_active = false;
};

}  // namespace pottiva
