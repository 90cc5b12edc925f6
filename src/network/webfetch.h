#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "data/result.h"

namespace pottiva {

struct WebFetchLimits {
    std::chrono::seconds connect{20};
    std::chrono::seconds total{60};  // the whole fetch, redirects included
    std::chrono::seconds stalled{30};  // a transfer that moves no byte this long
    long maxRedirects = 5;
    // A PEM file of the certificates to trust instead of the system's.
    std::string trustedCertificates;
};

// The bytes of a web page, fetched as a browser asks for it: over HTTP or
// HTTPS only (redirects too), certificates checked, at most
// `maxRedirects` redirects, compressed transfers unpacked. A page that
// grows past `maxBytes` is cut off there and refused. FileError, naming the
// address and the reason, for anything that keeps the page from coming;
// `cancel`, when set from another thread, stops the fetch.
Result<std::string> FetchWebPage(std::string_view address, std::size_t maxBytes,
                                 const std::atomic<bool>* cancel = nullptr, const WebFetchLimits& limits = {});

}  // namespace pottiva
