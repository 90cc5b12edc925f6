/*
 * Implements FtpClient on a single libcurl easy handle, which keeps the control connection open
 * between calls. open() makes the handle and connect() checks the login by asking for the login
 * folder with no transfer. changeFolder(), getFile() and putFile() each build an ftp URL from the
 * remembered folder and run it through perform(), which may try once more on a new connection. The
 * static libcurl callbacks reach this object through the user-data pointer and share per-call
 * state with it: the open local file, the failure flags and the last reply line. Failures become
 * the Windows Internet style numbers that lastError() returns.
 */
#include "network/curlftpclient.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include "data/textfile.h"

namespace pottiva {

namespace {

void GlobalInit()
{
    static std::once_flag once;
    // call_once runs curl_global_init a single time, however many clients are made and from
    // whichever threads, before any easy handle exists.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Names with a control byte or DEL are refused before any URL is built, so such bytes never reach
// a command line on the control connection.
bool HasControlByte(std::string_view s)
{
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

// Every byte but the unreserved ones travels as %XX, so no name can add a
// folder, a query or a command of its own.
std::string Encode(std::string_view segment)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : segment) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
                           || c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // Each byte becomes its two hex nibbles: a space, 0x20, gives "%20", so "a b" travels
            // as "a%20b".
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Rejects an empty host, spaces, control and non-ASCII bytes, and the listed URL delimiters, so
// the host cannot bring its own path, credentials, query or fragment into the URL that Base()
// builds. The name is not looked up here.
bool IsHostName(std::string_view host)
{
    if (host.empty())
        return false;
    for (const char ch : host) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F || std::string_view("/\\@?#%[]").find(ch) != std::string_view::npos)
            return false;
    }
    return true;
}

class CurlFtpClient final : public FtpClient {
public:
    explicit CurlFtpClient(const FtpTimeouts& timeouts) : m_timeouts(timeouts) { GlobalInit(); }
    ~CurlFtpClient() override { close(); }

    // close() first drops any earlier handle, login and folder, so open() may be called again. It
    // is also the only place m_cancel is cleared after a cancel(). The proxy is only stored,
    // because performOnce() sets it again on every call.
    bool open(std::string_view /*agent: libcurl names itself*/, std::string_view proxy) override
    {
        close();
        m_cancel = false;
        m_response = {};
        m_curl = curl_easy_init();
        if (m_curl == nullptr)
            return fail(kFtpInternalError);
        m_proxy = std::string(proxy);
        return true;
    }

    bool connect(const FtpLogin& login, bool passive) override
    {
        if (m_curl == nullptr)
            return fail(kFtpNoConnection);
        if (!IsHostName(login.host))
            return fail(kFtpNameNotResolved);
        m_login = login;
        m_passive = passive;
        // m_connected stays false while the login runs, so any call that needs a connection is
        // refused meanwhile and perform() never retries the login itself.
        m_connected = false;
        m_folder.clear();
        m_absolute = false;
        // The login folder, without a transfer: only the log-in is checked.
        if (!perform(FolderUrl(m_absolute, m_folder), Transfer::None))
            return false;
        m_connected = true;
        return true;
    }

    bool changeFolder(std::string_view path) override
    {
        if (!m_connected)
            return fail(kFtpNoConnection);
        if (HasControlByte(path))
            return fail(kFtpBadName);
        // The change works on copies and commits them only after the server accepted the folder,
        // so a failed change leaves the current folder as it was.
        bool absolute = m_absolute;
        std::vector<std::string> folder = m_folder;
        if (!path.empty() && path.front() == '/') {
            absolute = true;
            folder.clear();
        }
        std::size_t start = 0;
        // Empty segments are skipped: "/a//b/" gives the absolute folder {"a","b"}. An empty path
        // adds nothing and only checks that the current folder still exists. A relative path is
        // appended to the current folder.
        while (start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string_view::npos)
                end = path.size();
            if (end > start)
                folder.emplace_back(path.substr(start, end - start));
            start = end + 1;
        }
        if (!perform(FolderUrl(absolute, folder), Transfer::None))
            return false;
        m_absolute = absolute;
        m_folder = std::move(folder);
        return true;
    }

    bool getFile(std::string_view remoteName, const fs::path& localPath) override
    {
        if (!m_connected)
            return fail(kFtpNoConnection);
        if (remoteName.empty() || HasControlByte(remoteName) || remoteName.find('/') != std::string_view::npos)
            return fail(kFtpBadName);
        // The fetch goes to a scratch file beside the target and replaces the
        // target only when it is whole.
        fs::path folder = localPath.parent_path();
        if (folder.empty())
            folder = ".";
        // The scratch file sits in the target's own folder so that rename() replaces the target
        // within one file system. mkstemp creates a uniquely named file by filling in the X's in
        // place, which is why it takes the writable buffer.
        std::string scratch = (folder / ".pottiva-fetch-XXXXXX").string();
        const int fd = ::mkstemp(scratch.data());
        if (fd < 0)
            return fail(kFtpLocalWriteFault);
        m_out = ::fdopen(fd, "wb");
        if (m_out == nullptr) {
            ::close(fd);
            ::unlink(scratch.c_str());
            return fail(kFtpLocalWriteFault);
        }
        m_writeFailed = false;
        bool ok = perform(FileUrl(remoteName), Transfer::Download);
        // Flushing and syncing before the rename means the name only ever points at complete
        // content. m_out must stay set through perform(), because the retry check reads its
        // position.
        if (std::fflush(m_out) != 0 || ::fsync(::fileno(m_out)) != 0)
            m_writeFailed = true;
        if (std::fclose(m_out) != 0)
            m_writeFailed = true;
        m_out = nullptr;
        // A failed transfer keeps the error perform() stored; only a transfer that succeeded can
        // be turned into a local write fault.
        if (ok && m_writeFailed)
            ok = fail(kFtpLocalWriteFault);
        if (ok && std::rename(scratch.c_str(), localPath.c_str()) != 0)
            ok = fail(kFtpLocalWriteFault);
        if (!ok)
            ::unlink(scratch.c_str());
        return ok;
    }

    bool putFile(const fs::path& localPath, std::string_view remoteName) override
    {
        if (!m_connected)
            return fail(kFtpNoConnection);
        if (remoteName.empty() || HasControlByte(remoteName) || remoteName.find('/') != std::string_view::npos)
            return fail(kFtpBadName);
        m_in = std::fopen(localPath.c_str(), "rb");
        if (m_in == nullptr)
            return fail(kFtpLocalFileMissing);
        std::error_code ec;
        // When the size cannot be read, -1 keeps it from libcurl, which then sends until OnRead
        // returns 0.
        m_inSize = static_cast<curl_off_t>(fs::file_size(localPath, ec));
        if (ec)
            m_inSize = -1;
        const bool ok = perform(FileUrl(remoteName), Transfer::Upload);
        std::fclose(m_in);
        m_in = nullptr;
        return ok;
    }

    unsigned long lastError() const override { return m_error; }
    FtpResponse lastResponse() const override { return m_response; }

    void close() override
    {
        if (m_curl != nullptr) {
            // Cleaning up says QUIT on a live connection; a server that has
            // stopped answering must not hold up the window that closes.
            curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 2L);
            curl_easy_cleanup(m_curl);
        }
        m_curl = nullptr;
        m_connected = false;
        m_folder.clear();
        m_absolute = false;
        // The password bytes are overwritten in place before the login is dropped.
        m_login.password.assign(m_login.password.size(), '\0');
        m_login = {};
    }

    // An atomic store: perform() checks it before starting and OnProgress during a transfer.
    void cancel() override { m_cancel = true; }

private:
    // None sends no body request and only proves that the login or the folder is accepted.
    enum class Transfer { None, Download, Upload };

    // Always returns false, so a caller can both store the number and end with it.
    bool fail(unsigned long code)
    {
        m_error = code;
        return false;
    }

    std::string Base() const { return "ftp://" + m_login.host + ":" + std::to_string(m_login.port) + "/"; }

    // curl takes the path after the host as relative to the login folder;
    // "%2F" first makes it absolute.
    std::string FolderUrl(bool absolute, const std::vector<std::string>& folder) const
    {
        std::string url = Base();
        if (absolute)
            url += "%2F";
        for (std::size_t i = 0; i < folder.size(); ++i) {
            if (i > 0 || absolute)
                url += "/";
            url += Encode(folder[i]);
        }
        if (!folder.empty())
            url += "/";
        return url;
    }

    std::string FileUrl(std::string_view name) const
    {
        std::string url = FolderUrl(m_absolute, m_folder);
        // The absolute root URL ends in "%2F", not "/", so the separator is added here before the
        // name.
        if (url.back() != '/')
            url += "/";
        return url + Encode(name);
    }

    // libcurl hands FTP control-connection reply lines to the header callback. For a multi-line
    // reply, "550-" and then "550 " each overwrite m_response, so the last line wins. "550 No such
    // file\r\n" gives number 550 and text "No such file". Returning the full count lets the
    // transfer go on.
    static size_t OnHeader(char* data, size_t size, size_t n, void* self)
    {
        auto* me = static_cast<CurlFtpClient*>(self);
        std::string_view line(data, size * n);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        if (line.size() >= 3 && line[0] >= '1' && line[0] <= '5' && line[1] >= '0' && line[1] <= '9' && line[2] >= '0'
            && line[2] <= '9' && (line.size() == 3 || line[3] == ' ' || line[3] == '-')) {
            me->m_response.number = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
            std::string text(line.size() > 4 ? line.substr(4) : std::string_view());
            // The server's text is shown to the user: no control bytes, and
            // never more than a line's worth.
            for (char& ch : text) {
                const auto c = static_cast<unsigned char>(ch);
                if (c < 0x20 || c == 0x7F)
                    ch = ' ';
            }
            if (text.size() > 400)
                text.resize(400);
            me->m_response.text = std::move(text);
        }
        return size * n;
    }

    static size_t OnWrite(char* data, size_t size, size_t n, void* self)
    {
        auto* me = static_cast<CurlFtpClient*>(self);
        // Returning a short count makes libcurl stop with CURLE_WRITE_ERROR, and m_writeFailed
        // lets ErrorNumber tell a local disk fault from other write errors.
        if (std::fwrite(data, 1, size * n, me->m_out) != size * n) {
            me->m_writeFailed = true;
            return 0;
        }
        return size * n;
    }

    static size_t OnRead(char* data, size_t size, size_t n, void* self)
    {
        auto* me = static_cast<CurlFtpClient*>(self);
        const size_t got = std::fread(data, 1, size * n, me->m_in);
        // A zero count with no stream error is end of file, which ends the upload; with an error
        // the upload is aborted and m_readFailed marks it as local.
        if (got == 0 && std::ferror(me->m_in)) {
            me->m_readFailed = true;
            return CURL_READFUNC_ABORT;
        }
        return got;
    }

    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // A nonzero return makes libcurl abort the call with CURLE_ABORTED_BY_CALLBACK. It is only
        // called because performOnce() clears CURLOPT_NOPROGRESS.
        return static_cast<CurlFtpClient*>(self)->m_cancel ? 1 : 0;
    }

    bool perform(const std::string& url, Transfer transfer)
    {
        if (m_cancel)
            return fail(kFtpCancelled);
        // libcurl judges a reused connection's next reply by the time of the
        // last one; a call that needs no command on the wire (the folder it
        // is already in) then fails at once after a long pause. A connection
        // idle that long is opened anew, which logs in again: real commands.
        const auto idle = std::chrono::steady_clock::now() - m_lastUsed;
        // With a 30 s reply timeout, a handle idle for 15 s or more gets a new connection.
        const bool fresh = idle >= m_timeouts.reply / 2;
        CURLcode rc = performOnce(url, transfer, fresh);
        // A server that dropped an idle connection meanwhile: once more on a
        // new one (an upload's file has been read, so it is not sent twice).
        const bool nothingTaken = transfer != Transfer::Download || (m_out != nullptr && std::ftell(m_out) == 0);
        if (rc != CURLE_OK && !fresh && transfer != Transfer::Upload && nothingTaken && m_connected && !m_cancel
            && Dropped(rc)) {
            m_response = {};
            rc = performOnce(url, transfer, true);
        }
        // Stamped after success and failure alike, so the next call measures idleness from this
        // one.
        m_lastUsed = std::chrono::steady_clock::now();
        if (rc == CURLE_OK)
            return true;
        return fail(ErrorNumber(rc));
    }

    static bool Dropped(CURLcode rc)
    {
        // A closed connection shows at once; a silent one is not retried, so
        // a hung server is waited for once, not twice.
        return rc == CURLE_RECV_ERROR || rc == CURLE_SEND_ERROR || rc == CURLE_GOT_NOTHING
               || rc == CURLE_FTP_WEIRD_SERVER_REPLY;
    }

    // Every option is set again on each call because curl_easy_reset clears them all, including
    // credentials, proxy and callbacks.
    CURLcode performOnce(const std::string& url, Transfer transfer, bool fresh)
    {
        CURL* c = m_curl;
        curl_easy_reset(c);  // keeps the live connection, drops the last call's options
        m_response = {};
        m_readFailed = false;
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        // Restricts the handle to ftp, so the URL cannot switch libcurl to another protocol.
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(c, CURLOPT_USERNAME, m_login.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, m_login.password.c_str());
        if (!m_proxy.empty())
            curl_easy_setopt(c, CURLOPT_PROXY, m_proxy.c_str());
        // Makes libcurl keep timeouts without signals, as a process signal handler would otherwise
        // get its alarms.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_timeouts.connect.count()));
        curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_timeouts.reply.count()));
        // A transfer slower than 1 byte per second for the stalled time is ended as a timeout.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_timeouts.stalled.count()));
        curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, m_passive ? 1L : 0L);
        if (!m_passive)
            curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
        curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
        // Straight to RETR, so a missing file's reply is the one RETR gets.
        curl_easy_setopt(c, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        // A missing server folder makes the call fail instead of being created.
        curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &CurlFtpClient::OnHeader);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &CurlFtpClient::OnProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
        switch (transfer) {
        case Transfer::None: curl_easy_setopt(c, CURLOPT_NOBODY, 1L); break;
        case Transfer::Download:
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &CurlFtpClient::OnWrite);
            curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
            break;
        case Transfer::Upload:
            curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(c, CURLOPT_READFUNCTION, &CurlFtpClient::OnRead);
            curl_easy_setopt(c, CURLOPT_READDATA, this);
            // The size is given only when known; otherwise the upload simply runs until end of
            // file.
            if (m_inSize >= 0)
                curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, m_inSize);
            break;
        }
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, fresh ? 1L : 0L);
        return curl_easy_perform(c);
    }

    unsigned long ErrorNumber(CURLcode rc)
    {
        // The order matters. A read abort also ends as CURLE_ABORTED_BY_CALLBACK and would
        // otherwise read as a cancel. A write error counts as local only when OnWrite saw the disk
        // fail.
        if (m_readFailed)
            return kFtpLocalFileMissing;
        if (rc == CURLE_ABORTED_BY_CALLBACK || m_cancel)
            return kFtpCancelled;
        if (rc == CURLE_WRITE_ERROR && m_writeFailed)
            return kFtpLocalWriteFault;
        long code = 0;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &code);
        // For example, a RETR answered "550 ..." has already set m_response through OnHeader and
        // keeps its text. A code the callback did not parse is stored with an empty text, so
        // lastResponse() always matches the code.
        if (code >= 400 && code <= 599) {
            // The reply that ended the call; its text came through the header callback.
            if (m_response.number != code)
                m_response = FtpResponse{static_cast<int>(code), {}};
            return kFtpServerError;
        }
        switch (rc) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return kFtpNameNotResolved;
        case CURLE_COULDNT_CONNECT: return kFtpCannotConnect;
        case CURLE_OPERATION_TIMEDOUT: return kFtpTimeout;
        case CURLE_URL_MALFORMAT: return kFtpBadName;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_FTP_WEIRD_SERVER_REPLY:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_ACCEPT_TIMEOUT: return kFtpConnectionAborted;
        default: return kFtpInternalError;
        }
    }

    FtpTimeouts m_timeouts;
    CURL* m_curl = nullptr;
    // Starts at construction, so the first call made soon after it may reuse nothing yet and still
    // gets no forced new connection.
    std::chrono::steady_clock::time_point m_lastUsed = std::chrono::steady_clock::now();
    std::string m_proxy;
    FtpLogin m_login;
    bool m_passive = true;
    bool m_connected = false;
    bool m_absolute = false;  // the folder counts from "/", not from the login folder
    std::vector<std::string> m_folder;
    // Atomic because cancel() may run on another thread while a call blocks here.
    std::atomic<bool> m_cancel{false};
    unsigned long m_error = 0;
    FtpResponse m_response;
    // Set only while getFile() or putFile() is running; the callbacks write through them.
    std::FILE* m_out = nullptr;
    std::FILE* m_in = nullptr;
    curl_off_t m_inSize = -1;
    bool m_writeFailed = false;
    bool m_readFailed = false;
};

}  // namespace

// Each call makes an independent client with its own handle and timeouts.
std::unique_ptr<FtpClient> MakeCurlFtpClient(const FtpTimeouts& timeouts)
{
    return std::make_unique<CurlFtpClient>(timeouts);
}

}  // namespace pottiva
