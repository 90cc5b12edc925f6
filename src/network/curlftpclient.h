#pragma once

#include <chrono>
#include <memory>

#include "network/ftpclient.h"

namespace pottiva {

// How long a dead or stalled server is waited for before a call fails.
struct FtpTimeouts {
    std::chrono::seconds connect{20};
    std::chrono::seconds reply{30};  // for each reply on the control connection
    std::chrono::seconds stalled{30};  // a transfer that moves no byte this long
};

// The FTP client on libcurl: one easy handle keeps the control connection
// across calls; passive mode, binary transfers.
std::unique_ptr<FtpClient> MakeCurlFtpClient(const FtpTimeouts& timeouts = {});

}  // namespace pottiva
