#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/result.h"

namespace pottiva {

// The program's name and version as --version and the About window give them.
inline constexpr std::string_view kPackageName = "Pottiva";
std::string_view ProgramVersion();

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

// What the choice of the program folder depends on.
struct FolderPlaces {
    std::filesystem::path executableFolder;
    std::optional<std::filesystem::path> requested;  // --folder DIR
    std::string xdgDataHome;  // $XDG_DATA_HOME; empty when unset
    std::string home;  // $HOME, else the account's home folder
};

// The places of this process: its executable, its environment and its account.
FolderPlaces PlacesOfThisProcess(std::optional<std::filesystem::path> requested);

// The folders a program works with.
struct ProgramFolders {
    std::filesystem::path folder;  // the cookbooks, settings and every file the program writes
    // The installed copy of the shipped files, never written to; help pages
    // and pictures missing from `folder` are read from here. Empty when
    // there is none.
    std::filesystem::path shipped;
    bool perUser = false;  // the user's own folder, filled from `shipped` when new
};

// --folder DIR wins. A writable folder next to the executable that holds the
// shipped files (a build folder, an unpacked copy) is the program folder, as
// it always was. Otherwise the program is an installed copy and works in the
// user's data folder, $XDG_DATA_HOME/pottiva or ~/.local/share/pottiva
// ($XDG_DATA_HOME counts only as an absolute path). Fails only when there is
// no home folder to put it in.
Result<ProgramFolders> ChooseProgramFolder(const FolderPlaces& places);

// Makes the user's folder ready: creates it (private to the user) and fills
// it from the shipped copy as long as it has no book catalogue, copying only
// the files it lacks and the catalogue last, so a start that was cut short is
// finished by the next one and a folder in use is never touched. Does
// nothing for a folder that is not per user. True when files were copied.
Result<bool> PrepareProgramFolder(const ProgramFolders& choice);

}  // namespace pottiva
