/*
 * Fetches one web page into memory with libcurl, under limits on size, time, redirects and
 * protocols. FetchWebPage first checks the address, then sets up an easy handle whose two
 * callbacks share one Transfer. OnData collects the bytes and marks an overflow, and OnProgress
 * carries the cancel flag. After the transfer, each outcome maps to one FileError, checked in a
 * fixed order, or to the page's bytes.
 */
#include "network/webfetch.h"

#include <memory>
#include <mutex>

#include <curl/curl.h>

#include "data/webaddress.h"

namespace pottiva {

namespace {

// Browsers name the page kinds they take; some sites answer a bare client
// with an error page.
constexpr const char* kAccept =
    "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,application/ld+json;q=0.9,*/*;q=0.8";
constexpr const char* kAgent = "Mozilla/5.0 (X11; Linux x86_64) Pottiva/3.1";

// State shared by the write and progress callbacks of one fetch; bytes never grows past maxBytes.
struct Transfer {
    std::string bytes;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self)
{
    auto& t = *static_cast<Transfer*>(self);
    const std::size_t n = size * count;
    // Written as a subtraction because bytes.size() never exceeds maxBytes, so nothing overflows.
    // With maxBytes 100 and 90 bytes held, a 20-byte chunk is refused whole, although 10 would
    // fit.
    if (n > t.maxBytes - t.bytes.size()) {
        t.tooLarge = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    t.bytes.append(data, n);
    return n;
}

int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto& t = *static_cast<Transfer*>(self);
    // A non-zero return makes libcurl abort the transfer with CURLE_ABORTED_BY_CALLBACK.
    return t.cancel != nullptr && t.cancel->load() ? 1 : 0;
}

bool HasControlOrSpace(std::string_view s)
{
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // Space, every C0 control character and DEL count; bytes from 0x80 up do not.
        if (c <= 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

std::string Megabytes(std::size_t bytes)
{
    // Whole mebibytes, rounded down: 1,572,864 bytes gives "1 MB", and anything under 1,048,576
    // gives "0 MB".
    return std::to_string(bytes >> 20) + " MB";
}

}  // namespace

Result<std::string> FetchWebPage(std::string_view address, std::size_t maxBytes, const std::atomic<bool>* cancel,
                                 const WebFetchLimits& limits)
{
    static std::once_flag once;
    // curl_global_init must run before any handle is made; call_once runs it once, even when
    // several threads fetch.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    const std::string url(address);
    const std::string quoted = "\"" + url + "\"";
    if (!IsWebAddress(url) || HasControlOrSpace(url))
        return FileError(quoted
                         + " is not a web address: only addresses that begin with http:// or https:// are "
                           "fetched.");
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(curl_slist_append(nullptr, kAccept),
                                                                        &curl_slist_free_all);
    // Either allocation failing ends the fetch before any option is set.
    if (!handle || !headers)
        return FileError("The web page could not be fetched: the network library did not start.");
    CURL* c = handle.get();
    Transfer t;
    t.maxBytes = maxBytes;
    t.cancel = cancel;
    // libcurl writes its detailed message for a failure here; it stays empty on success.
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Whatever the page or its server says, nothing but the web is spoken.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits.trustedCertificates.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, limits.trustedCertificates.c_str());
    // Keeps libcurl from using signals for its timeouts, which is needed when fetches run off the
    // main thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connect.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(limits.total.count()));
    // With a limit of 1 byte per second, a transfer that moves less than that for `stalled`
    // seconds is aborted.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stalled.count()));
    // Refuses a page up front when the server announces its size; OnData catches pages that
    // announce none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    // An empty string asks for every encoding libcurl supports. The write callback then gets
    // unpacked bytes, so maxBytes limits the unpacked page.
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_USERAGENT, kAgent);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

    const CURLcode rc = curl_easy_perform(c);
    // Checked first because OnData's refusal surfaces as a write error, which would otherwise fall
    // into the generic branch below.
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        return FileError("The page at " + quoted + " is larger than " + Megabytes(maxBytes)
                         + ", more than any recipe page; it was not fetched.");
    // The flag is read again here, so a cancel raised after the last progress call still wins over
    // a finished transfer.
    if (rc == CURLE_ABORTED_BY_CALLBACK || (cancel != nullptr && cancel->load()))
        return FileError("Fetching " + quoted + " was cancelled.");
    if (rc == CURLE_TOO_MANY_REDIRECTS)
        return FileError("The page at " + quoted + " was not fetched: it sends the browser on more than "
                         + std::to_string(limits.maxRedirects) + " times.");
    if (rc != CURLE_OK) {
        // libcurl's own buffer is preferred; the code's generic text is used only when the buffer
        // is empty.
        const std::string why = error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(rc));
        return FileError("The page at " + quoted + " could not be fetched: " + why + ".");
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // HTTP error answers are not transfer failures to libcurl, so the final status is checked
    // separately.
    if (status >= 400)
        return FileError("The page at " + quoted + " could not be fetched: the server answered "
                         + std::to_string(status) + ".");
    return std::move(t.bytes);
}

}  // namespace pottiva
