#pragma once

#include <string>
#include <string_view>

#include "data/codec.h"

namespace pottiva {

// "http://" or "https://", in any case: what the web fetch takes and the
// web page import treats as an address rather than a file.
inline bool IsWebAddress(std::string_view text)
{
    const std::string start = LowerCp1252(text.substr(0, 8));
    return start.starts_with("http://") || start.starts_with("https://");
}

}  // namespace pottiva
