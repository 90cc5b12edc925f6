#pragma once

#include <string>
#include <string_view>

#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

// The server side: moves an uploaded exchange file (one complete recipe,
// named by its 14-digit time stamp) into the category folder below
// serverRoot/pottiva and adds "name|stamp" to the category's "netindex.txt"
// before its "/end", rewriting it atomically (created with "/begin" when
// missing). Refuses a category that leaves the recipe root, a file that is
// not one complete recipe and a stamp that is already published there.
// Gives back the new entry line.
Result<std::string> PublishUpload(const fs::path& serverRoot, const fs::path& uploaded, std::string_view category);

}  // namespace pottiva
