#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "data/textfile.h"

namespace pottiva {

// "import-web FILE|URL [--book FILE]": appends the recipe of a saved web
// page or of a web address to the cookbook (`book`, Windows-1252, when the
// command gives none; else the current one). Exit status 0 imported, 2 the
// page holds no recipe (the message says why), 3 a file or the network
// failed.
int ImportWebCommand(const fs::path& folder, const std::optional<std::string>& book,
                     const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pottiva
