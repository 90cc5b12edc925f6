#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"
#include "data/settings.h"
#include "data/textfile.h"

namespace pottiva {

// The files a backup can hold, in the order they are copied: the open
// cookbook, then the drink file.
std::vector<std::string> BackupSelection(std::string_view currentFile, bool recipes, bool drinks);

// Copies one file of the program folder into `destination` under the same
// name. The copy is written in full to a scratch file beside the target and
// flushed before it replaces a file of that name, so a copy that fails half
// way leaves an earlier backup whole. A destination that is not an existing
// folder is a failure.
Result<void> CopyForBackup(const fs::path& programFolder, std::string_view name, const fs::path& destination);

// Copies the named files in their order and stops at the first that fails;
// the copies made before it stay at the destination.
// The folder that stands for "Drive A:": the one settings.ini names, else
// the user's home folder, which every Linux desktop has.
fs::path BackupDriveFolder(const Settings& settings);

Result<void> BackupFiles(const fs::path& programFolder, const std::vector<std::string>& names,
                         const fs::path& destination);

}  // namespace pottiva
