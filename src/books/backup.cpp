#include "books/backup.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "data/catalogue.h"
#include "data/codec.h"

namespace pottiva {

namespace {

std::string Quoted(const fs::path& p)
{
    return "\"" + p.string() + "\"";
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
        return FileError("The backup folder " + Quoted(destination) + " does not exist.");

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
        return FileError("Nothing can be written to the backup folder " + Quoted(destination) + " ("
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

fs::path BackupDriveFolder(const Settings& settings)
{
    if (!settings.floppyFolder.empty())
        return fs::path(settings.floppyFolder);
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? fs::path(home) : fs::path("/");
}

}  // namespace pottiva
