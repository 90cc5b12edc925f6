#include "data/programfolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "data/catalogue.h"
#include "data/folderlock.h"
#include "data/textfile.h"

namespace pottiva {
namespace {

// Where the seeded files are written before they take their names.
constexpr std::string_view kSeedScratch = ".pottiva-seed.tmp";
// The names of the files the program keeps for itself in a folder.
constexpr std::string_view kBookkeepingPrefix = ".pottiva";

bool HoldsShippedFiles(const fs::path& folder)
{
    std::error_code ec;
    return fs::is_regular_file(FileIn(folder, kCatalogueFile), ec);
}

// The copy the user's folder is filled from: the installed share folder, or
// a read-only program folder next to the executable.
fs::path ShippedCopy(const fs::path& executableFolder)
{
    // PREFIX/share/pottiva as seen from PREFIX/bin, as the build installs them.
    const fs::path share = (executableFolder / POTTIVA_SHARE_FROM_BIN).lexically_normal();
    if (HoldsShippedFiles(share))
        return share;
    if (HoldsShippedFiles(executableFolder))
        return executableFolder;
    return {};
}

// Creates the folder and any missing folder above it, each readable by the
// user alone, as the XDG base directory rules ask for data folders.
Result<void> MakeFolders(const fs::path& folder)
{
    fs::path made;
    for (const auto& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            const int err = errno;
            return FileError("The folder " + QuotedPath(made) + " could not be created: " + std::strerror(err) + ".");
        }
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return FileError("The program folder " + QuotedPath(folder) + " is not a folder.");
    return {};
}

// Copies one shipped file unless the folder already has a file of that name.
Result<bool> CopyMissing(const fs::path& from, const fs::path& to, const fs::path& scratch)
{
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec)))
        return false;
    auto bytes = ReadFileBytes(from);
    if (!bytes)
        return bytes.error();
    // The copy belongs to the user, whatever the modes of the installed file.
    if (auto written = WriteFileAtomic(to, *bytes, scratch); !written)
        return written.error();
    return true;
}

}  // namespace

std::string_view ProgramVersion()
{
    return POTTIVA_VERSION;
}

fs::path ExecutableFolder()
{
    std::error_code ec;
    const auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec);
    return exe.parent_path();
}

FolderPlaces PlacesOfThisProcess(std::optional<fs::path> requested)
{
    FolderPlaces places;
    places.executableFolder = ExecutableFolder();
    places.requested = std::move(requested);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"))
        places.xdgDataHome = xdg;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        places.home = home;
    } else {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
            && found->pw_dir != nullptr)
            places.home = found->pw_dir;
    }
    return places;
}

Result<ProgramFolders> ChooseProgramFolder(const FolderPlaces& places)
{
    const fs::path& exe = places.executableFolder;
    if (places.requested)
        return ProgramFolders{*places.requested, ShippedCopy(exe), false};
    if (HoldsShippedFiles(exe) && ::access(exe.c_str(), W_OK) == 0)
        return ProgramFolders{exe, {}, false};

    fs::path data;
    if (!places.xdgDataHome.empty() && fs::path(places.xdgDataHome).is_absolute())
        data = places.xdgDataHome;
    else if (!places.home.empty() && fs::path(places.home).is_absolute())
        data = fs::path(places.home) / ".local" / "share";
    else
        return FileError("There is no folder for your cookbooks: neither XDG_DATA_HOME nor HOME names one. "
                         "Use --folder DIR.");
    return ProgramFolders{(data / "pottiva").lexically_normal(), ShippedCopy(exe), true};
}

namespace {

// Tables that later versions ship and the program only reads (the weights
// of the nutrition table's foods, the sync engine's ignore list): a folder
// filled by an older version gets each once, while it lacks it. Nothing the
// folder holds is touched, and a copy that fails costs the start nothing:
// the program works without them.
bool AddLaterTables(const ProgramFolders& choice)
{
    constexpr std::string_view kLaterTables[] = {"measures.txt", ".stignore"};
    std::vector<std::string_view> missing;
    std::error_code ec;
    for (const std::string_view name : kLaterTables) {
        if (fs::exists(choice.shipped / name, ec) && !fs::exists(fs::symlink_status(choice.folder / name, ec)))
            missing.push_back(name);
    }
    if (missing.empty())
        return false;
    auto lock = FolderLock::acquire(choice.folder);
    if (!lock)
        return false;
    bool copied = false;
    for (const std::string_view name : missing) {
        auto one = CopyMissing(choice.shipped / name, choice.folder / name, choice.folder / kSeedScratch);
        copied = copied || (one && *one);
    }
    return copied;
}

}  // namespace

Result<bool> PrepareProgramFolder(const ProgramFolders& choice)
{
    if (!choice.perUser)
        return false;
    const fs::path& folder = choice.folder;
    if (auto made = MakeFolders(folder); !made)
        return made.error();
    if (choice.shipped.empty())
        return false;
    if (HoldsShippedFiles(folder))
        return AddLaterTables(choice);

    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    // Another start may have filled it while this one waited.
    if (HoldsShippedFiles(folder))
        return false;

    auto failed = [&](const std::string& why) {
        return FileError("Your program folder " + QuotedPath(folder) + " could not be filled from "
                         + QuotedPath(choice.shipped) + ": " + why);
    };
    const fs::path scratch = folder / kSeedScratch;
    bool copied = false;
    std::error_code ec;
    fs::recursive_directory_iterator it(choice.shipped, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(choice.shipped);
        const std::string name = relative.filename().string();
        // The program's own bookkeeping (locks, the append journal, a
        // scratch file) belongs to the folder it was made in, when a
        // read-only program folder is the copy.
        if (name.rfind(kBookkeepingPrefix, 0) == 0 || relative == fs::path(kCatalogueFile))
            continue;
        const fs::path target = folder / relative;
        std::error_code kind;
        if (it->is_directory(kind)) {
            if (::mkdir(target.c_str(), 0755) != 0 && errno != EEXIST) {
                const int err = errno;
                return failed("the folder " + QuotedPath(relative) + " could not be created: " + std::strerror(err)
                              + ".");
            }
            continue;
        }
        if (!it->is_regular_file(kind))
            continue;
        auto one = CopyMissing(it->path(), target, scratch);
        if (!one)
            return failed(one.error().message);
        copied = copied || *one;
    }
    if (ec)
        return failed(ec.message() + ".");
    // The catalogue last: until it is there, the folder counts as unfilled.
    auto catalogue = CopyMissing(FileIn(choice.shipped, kCatalogueFile), FileIn(folder, kCatalogueFile), scratch);
    if (!catalogue)
        return failed(catalogue.error().message);
    return copied || *catalogue;
}

}  // namespace pottiva
