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

// Restoring copies backed-up files from `source` back into the program
// folder under their own names. A file of the program folder that was
// changed after its backup was made is "newer": replacing it loses that
// change, so it is replaced only when the user has said so.
struct RestoreCheck {
    std::vector<std::string> newer;  // in the order of the names
};

// What a restore would meet, before anything is asked or written: every
// named file must have a backup in `source` (NotFound names the first that
// has none).
Result<RestoreCheck> CheckRestore(const fs::path& programFolder, const std::vector<std::string>& names,
                                  const fs::path& source);

enum class IfNewer {
    Refuse,  // a newer file refuses the whole restore, nothing written
    Replace,  // the user has agreed to lose the newer files' changes
};

// Copies the named backups back in their order, under the folder lock, each
// through its scratch file ("recept.tmp" for the cookbook, "drinkar.tmp" for
// the drinks), flushed and renamed over the file. The check is made again
// under the lock, and every backup is read before the first file is
// replaced, so a missing or unreadable backup writes nothing. A file that
// fails to be written stops the restore; the ones before it stay restored.
Result<void> RestoreFiles(const fs::path& programFolder, const std::vector<std::string>& names, const fs::path& source,
                          IfNewer ifNewer);

}  // namespace pottiva
