#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

// A file-sync engine that meets a file changed on two machines before they
// met keeps both: the one it chose under the file's own name, the other as a
// conflict copy beside it. The copies of the program folder's files are
// found here and merged back into them, so that no recipe written on either
// machine is lost.

// The file name (UTF-8, as the folder lists it) that a conflict copy stands
// for: Syncthing's "NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.EXT" and
// Nextcloud's "NAME (conflicted copy YYYY-MM-DD HHMMSS).EXT" give "NAME.EXT".
// Nothing for any other name.
std::optional<std::string> ConflictOriginal(std::string_view fileName);

// How a file of the program folder is merged with its conflict copy.
enum class ConflictKind {
    Catalogue,  // "bocker.txt": entries of two lines, as a union
    Cookbook,  // by record
    Drinks,  // "drinkar.txt", by record
    Lines,  // the vocabulary and the dish types, as a union of lines
    Pictures,  // "bilder.txt": entries of two lines, as a union
    Settings,  // the machine's own: the copy is shown and removed
};

struct ConflictCopy {
    std::string copy;  // the copy's file name, UTF-8
    std::string original;  // the file it stands for, UTF-8
    ConflictKind kind;
};

// The conflict copies of the program folder's files: the cookbooks the
// catalogue lists, the drink file, the catalogue, the side files and the
// settings; those of the catalogue first, then by name. A folder that cannot
// be listed is an error; a catalogue that cannot be read lists no cookbooks.
Result<std::vector<ConflictCopy>> FindConflictCopies(const fs::path& folder);

// A merge of two files of records in memory: `bytes` is the current file,
// changed or not; `keptTwice` the names (Windows-1252) that both sides hold
// with different contents, now once more at the end.
struct RecordMerge {
    std::string bytes;
    bool changed = false;
    std::size_t added = 0;
    std::vector<std::string> keptTwice;
};
// Every record of `current` as it stands, then each record of `copy` whose
// contents `current` lacks, once, in the copy's order. A record cut short is
// mended as an append mends it, so no record runs into the next. Refused
// when the current file ends with a record cut short before its trailing
// name tag, which nothing can soundly be added after.
Result<RecordMerge> MergeCookbooks(std::string_view current, std::string_view copy);
Result<RecordMerge> MergeDrinkFiles(std::string_view current, std::string_view copy);
// The entries of `current` (`unit` lines each: 1 for a list, 2 for the
// catalogue and the picture register) in its order, then the copy's entries
// that `current` lacks. Nothing when the copy adds none.
std::optional<std::string> MergeEntries(std::string_view current, std::string_view copy, std::size_t unit);

// Merges one copy into its file under the folder lock, in one rewrite
// through a scratch file, and removes the copy only once the merged file is
// on disk: a merge cut short at any moment leaves both files whole, and
// running it again gives the same file. Returns the message line (UTF-8)
// that tells what was done.
Result<std::string> MergeConflictCopy(const fs::path& folder, const ConflictCopy& copy);

// Merges every copy FindConflictCopies finds; the message has a line per
// copy. Stops at the first that fails; the ones before it stay merged.
Result<std::string> MergeConflictCopies(const fs::path& folder);

}  // namespace pottiva
