#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

// The files both finding windows read before they search. Each failure names
// the file, so the user knows what is missing; a missing file is never taken
// for an empty one, since an empty result would then look like an answer.

// The cookbook `file` of the program folder, mapped.
Result<MappedFile> OpenCookbookToSearch(const fs::path& folder, std::string_view file);

// The ingredient vocabulary "sok.txt", every line an entry.
Result<std::vector<std::string>> ReadVocabularyToSearch(const fs::path& folder);

// Writes a scratch file of the program folder whole: under the folder lock,
// through "<name>.new", so no reader ever meets half of it.
Result<void> WriteScratchFile(const fs::path& folder, std::string_view cp1252Name, std::string_view bytes);

}  // namespace pottiva
