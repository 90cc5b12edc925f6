#include "books/backup.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "data/catalogue.h"
#include "data/codec.h"
#include "data/folderlock.h"
#include "drinks/drinkfile.h"

namespace pottiva {

namespace {

constexpr std::string_view kRestoreBookScratch = "recept.tmp";

Result<void> CheckRestorableName(std::string_view name)
{
    if (!CheckPlainFileName(name).ok())
        return Refused("\"" + Cp1252ToUtf8(name) + "\" is not the name of a file in the program folder.");
    return {};
}

// The backup of one file, and whether the file it would replace was changed
// after the backup was made. A file that is not there, or that is the
// backup itself, is never newer.
struct BackupOfFile {
    fs::path backup;
    bool newer = false;
    bool same = false;
};

Result<BackupOfFile> FindBackupOf(const fs::path& programFolder, std::string_view name, const fs::path& source)
{
    if (auto checked = CheckRestorableName(name); !checked)
        return checked.error();
    BackupOfFile found;
    found.backup = FileIn(source, name);
    std::error_code ec;
    if (!fs::is_regular_file(found.backup, ec))
        return NotFound("There is no backup of \"" + Cp1252ToUtf8(name) + "\" in " + QuotedPath(source) + ".");
    const fs::path target = FileIn(programFolder, name);
    if (!fs::exists(target, ec))
        return found;
    found.same = fs::equivalent(found.backup, target, ec);
    const auto backupTime = fs::last_write_time(found.backup, ec);
    if (ec)
        return found;
    const auto targetTime = fs::last_write_time(target, ec);
    found.newer = !ec && !found.same && targetTime > backupTime;
    return found;
}

std::string NewerMessage(std::string_view name)
{
    return "\"" + Cp1252ToUtf8(name)
           + "\" in the program folder was changed after its backup was made; nothing was restored.";
}

}  // namespace

std::vector<std::string> BackupSelection(std::string_view currentFile, bool recipes, bool drinks)
{
    std::vector<std::string> names;
    if (recipes)
        names.emplace_back(currentFile);
    if (drinks)
        names.emplace_back("drinkar.txt");
    return names;
}

Result<void> CopyForBackup(const fs::path& programFolder, std::string_view name, const fs::path& destination)
{
    // The name comes from the session settings; one that reaches outside the
    // program folder would also land outside the backup folder.
    if (!CheckPlainFileName(name).ok())
        return Refused("\"" + Cp1252ToUtf8(name) + "\" is not the name of a file in the program folder.");
    std::error_code ec;
    if (!fs::is_directory(destination, ec))
        return FileError("The backup folder " + QuotedPath(destination) + " does not exist.");

    const fs::path source = FileIn(programFolder, name);
    const fs::path target = FileIn(destination, name);
    // Backing up into the program folder itself: the file is already there.
    if (fs::equivalent(source, target, ec))
        return {};

    auto mapped = MappedFile::open(source);
    if (!mapped)
        return FileError("\"" + Cp1252ToUtf8(name) + "\" could not be read: " + mapped.error().message);

    // A scratch name of our own beside the target, so no file of the user's
    // in that folder is overwritten except the one the copy replaces.
    std::string scratch = target.string() + ".XXXXXX";
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0) {
        const int err = errno;
        return FileError("Nothing can be written to the backup folder " + QuotedPath(destination) + " ("
                         + std::strerror(err) + ").");
    }
    ::close(fd);
    // The scratch file is written afresh, with ordinary permissions.
    ::unlink(scratch.c_str());

    Pieces pieces;
    pieces.add(mapped->bytes());
    return WriteFileAtomic(target, pieces, fs::path(scratch));
}

Result<void> BackupFiles(const fs::path& programFolder, const std::vector<std::string>& names,
                         const fs::path& destination)
{
    for (const auto& name : names) {
        if (auto copied = CopyForBackup(programFolder, name, destination); !copied)
            return copied;
    }
    return {};
}

Result<RestoreCheck> CheckRestore(const fs::path& programFolder, const std::vector<std::string>& names,
                                  const fs::path& source)
{
    RestoreCheck check;
    for (const auto& name : names) {
        auto found = FindBackupOf(programFolder, name, source);
        if (!found)
            return found.error();
        if (found->newer)
            check.newer.push_back(name);
    }
    return check;
}

Result<void> RestoreFiles(const fs::path& programFolder, const std::vector<std::string>& names, const fs::path& source,
                          IfNewer ifNewer)
{
    // From the look at the times to the last rename: nobody writes a file
    // of the folder in between.
    auto lock = FolderLock::acquire(programFolder);
    if (!lock)
        return lock.error();
    std::vector<MappedFile> backups;
    std::vector<std::string> toCopy;
    for (const auto& name : names) {
        auto found = FindBackupOf(programFolder, name, source);
        if (!found)
            return found.error();
        if (found->newer && ifNewer == IfNewer::Refuse)
            return Refused(NewerMessage(name));
        // Restoring from the program folder itself leaves the file as it is.
        if (found->same)
            continue;
        auto mapped = MappedFile::open(found->backup);
        if (!mapped)
            return FileError("The backup of \"" + Cp1252ToUtf8(name)
                             + "\" could not be read: " + mapped.error().message);
        backups.push_back(std::move(*mapped));
        toCopy.push_back(name);
    }
    for (std::size_t i = 0; i < toCopy.size(); ++i) {
        const std::string_view scratch = toCopy[i] == kDrinkFile ? kDrinkScratch : kRestoreBookScratch;
        auto written =
            WriteFileAtomic(FileIn(programFolder, toCopy[i]), backups[i].bytes(), FileIn(programFolder, scratch));
        if (!written)
            return FileError("\"" + Cp1252ToUtf8(toCopy[i]) + "\" could not be restored: " + written.error().message);
    }
    return {};
}

fs::path BackupDriveFolder(const Settings& settings)
{
    if (!settings.floppyFolder.empty())
        return fs::path(settings.floppyFolder);
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? fs::path(home) : fs::path("/");
}

}  // namespace pottiva
