#pragma once

#include <filesystem>

namespace pottiva {

// The folder of the running executable: where the program keeps its files
// unless a --folder argument names another.
std::filesystem::path ExecutableFolder();

}  // namespace pottiva
