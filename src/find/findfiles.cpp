#include "find/findfiles.h"

#include "data/codec.h"
#include "data/folderlock.h"
#include "data/sidefiles.h"

namespace pottiva {

Result<MappedFile> OpenCookbookToSearch(const fs::path& folder, std::string_view file)
{
    if (file.empty())
        return FileError("No cookbook is open: choose a cookbook first.");
    const fs::path path = FileIn(folder, file);
    std::error_code ec;
    if (!fs::exists(path, ec) && !ec)
        return FileError("The cookbook " + Quoted(file) + " is missing from the program folder.");
    return MappedFile::open(path);
}

Result<std::vector<std::string>> ReadVocabularyToSearch(const fs::path& folder)
{
    // The shared reader takes a missing vocabulary for an empty one, which
    // suits an editor that creates it; a search would only find nothing.
    std::error_code ec;
    if (!fs::exists(FileIn(folder, kVocabularyFile), ec) && !ec)
        return FileError("The ingredient vocabulary " + Quoted(kVocabularyFile)
                         + " is missing from the program folder.");
    return ReadVocabulary(folder);
}

Result<void> WriteScratchFile(const fs::path& folder, std::string_view cp1252Name, std::string_view bytes)
{
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    const fs::path target = FileIn(folder, cp1252Name);
    fs::path scratch = target;
    scratch += ".new";
    return WriteFileAtomic(target, bytes, scratch);
}

}  // namespace pottiva
