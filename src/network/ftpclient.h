#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace pottiva {

namespace fs = std::filesystem;

struct FtpLogin {
    std::string host;
    int port = 21;
    std::string user;
    std::string password;  // never logged, shown or put in a message
    std::string proxy;
};

// Failure numbers as the Windows Internet functions give them, so the
// messages read as the older program's did.
inline constexpr unsigned long kFtpServerError = 12003;  // the server answered with an error; lastResponse() holds it
inline constexpr unsigned long kFtpTimeout = 12002;
inline constexpr unsigned long kFtpInternalError = 12004;
inline constexpr unsigned long kFtpNameNotResolved = 12007;
inline constexpr unsigned long kFtpCancelled = 12017;
inline constexpr unsigned long kFtpCannotConnect = 12029;
inline constexpr unsigned long kFtpConnectionAborted = 12030;
inline constexpr unsigned long kFtpNoConnection = 6;  // a call before a connect: the handle is invalid
inline constexpr unsigned long kFtpLocalFileMissing = 2;
inline constexpr unsigned long kFtpLocalWriteFault = 29;
inline constexpr unsigned long kFtpBadName = 123;  // a name that cannot travel in an FTP command

// The server's last reply line: "550" and its text.
struct FtpResponse {
    int number = 0;
    std::string text;

    bool operator==(const FtpResponse&) const = default;
};

// What the session needs of an FTP client. Every call blocks; only cancel()
// may come from another thread.
class FtpClient {
public:
    virtual ~FtpClient() = default;
    // False: lastError().
    virtual bool open(std::string_view agent, std::string_view proxy) = 0;
    // Logs in now, so a wrong password fails here.
    virtual bool connect(const FtpLogin& login, bool passive) = 0;
    // The server's current folder: a path that begins with "/" is absolute,
    // any other is relative to the current folder.
    virtual bool changeFolder(std::string_view path) = 0;
    // Binary, from the current folder; overwrites. A failed or cancelled
    // fetch leaves neither the file nor a part of it.
    virtual bool getFile(std::string_view remoteName, const fs::path& localPath) = 0;
    // Binary, into the current folder.
    virtual bool putFile(const fs::path& localPath, std::string_view remoteName) = 0;
    virtual unsigned long lastError() const = 0;
    virtual FtpResponse lastResponse() const = 0;
    virtual void close() = 0;
    // Thread-safe: the running call ends soon with kFtpCancelled, and so does
    // every later call until the next open().
    virtual void cancel() = 0;
};

}  // namespace pottiva
