#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

// Tags of a recipe record, as the bytes of the file hold them.
namespace tag {
inline constexpr std::string_view kName = "[NAMN]";
inline constexpr std::string_view kServings = "[PORTIONER]";
inline constexpr std::string_view kTime = "[TID]";
inline constexpr std::string_view kIngredients = "[IND]";
inline constexpr std::string_view kMethod = "[G\xD6RA]";
inline constexpr std::string_view kType = "[TYP]";

// A line that reads as one of the tags: a single value (a name, servings)
// cannot be one.
constexpr bool IsTag(std::string_view line)
{
    return line == kName || line == kServings || line == kTime || line == kIngredients || line == kMethod
           || line == kType;
}

// A line that ends the ingredients or the method, or starts the next
// record: a line of a block cannot be one.
constexpr bool EndsBlock(std::string_view line)
{
    return line == kName || line == kMethod || line == kType;
}
}  // namespace tag

// One recipe record. Text is Windows-1252 bytes; the blocks are the lines of
// the file between their tags.
struct Recipe {
    std::string name;
    std::string servings;
    std::string time;
    std::vector<std::string> ingredients;
    std::vector<std::string> method;
    std::string type;

    bool operator==(const Recipe&) const = default;
};

// Which recipe is meant, wherever one is passed from a window to an action
// on it: its cookbook (a plain file name as the catalogue holds it; empty
// for the open one, where the holder knows which that is), its name, and
// which record of that name, counted from the top of the cookbook from 0.
// Names need not be unique, so the name alone can mean another record.
struct RecipeRef {
    std::string book;
    std::string name;
    std::size_t occurrence = 0;

    bool operator==(const RecipeRef&) const = default;
};

// Where a record stands: byte offsets of its "[NAMN]" line and of its name line.
struct RecipePosition {
    std::size_t tagOffset;
    std::size_t nameOffset;
};

// The file operations work on `file` in `folder`; `file` is a plain file name
// in Windows-1252 bytes, exactly as the catalogue holds it.

// Names need not be unique. Where an operation takes a name, `occurrence`
// says which record of that name it means, counted from the top of the file
// from 0; without it the operation works on the first.

// A missing cookbook has no names; a file that exists but cannot be read is
// an error.
Result<std::vector<std::string>> ReadRecipeNames(const fs::path& folder, std::string_view file);
Result<std::optional<RecipePosition>> FindRecipe(const fs::path& folder, std::string_view file, std::string_view name,
                                                 std::size_t occurrence = 0);
// NotFound when no record carries the name (that many times).
Result<Recipe> ReadRecipe(const fs::path& folder, std::string_view file, std::string_view name,
                          std::size_t occurrence = 0);
inline Result<Recipe> ReadRecipe(const fs::path& folder, const RecipeRef& ref)
{
    return ReadRecipe(folder, ref.book, ref.name, ref.occurrence);
}
// Every record's name and where its name line starts, in file order: what a
// list of the names keeps to read a record later without searching for it.
struct NameIndex {
    std::vector<std::string> names;
    std::vector<std::size_t> nameOffsets;
};
Result<NameIndex> ReadNameIndex(const fs::path& folder, std::string_view file);
// The record whose name line starts at `nameOffset`, read only while the
// cookbook is still the file `stamp` describes and that line reads `name`;
// nullopt otherwise, and the caller looks the record up by its name.
Result<std::optional<Recipe>> ReadRecipeAt(const fs::path& folder, std::string_view file, const FileStamp& stamp,
                                           std::size_t nameOffset, std::string_view name);
// For each of `names` in file order: which record of its name it is.
std::vector<std::size_t> NameOccurrences(const std::vector<std::string>& names);
Result<void> AppendRecipe(const fs::path& folder, std::string_view file, const Recipe& recipe);

namespace book {
// How a file's last record ends (see LastRecordEnding).
struct Ending {
    std::string missing;
    std::string name;  // of the torn record
    bool beforeTrailingTag = false;  // the trailing name tag follows the torn record
};
}  // namespace book

// The one way records go onto the end of a cookbook. `records` are whole
// records, each starting with its "[NAMN]" line, every line ended by CR LF.
// Under the folder lock the book's last line decides how they join: a book
// that ends with the trailing "[NAMN]" lends it as the first start tag, and
// a last line without its line end gets one first. A book that ends inside a
// record gets that record's missing lines first, so no record runs on into
// the next; when the trailing "[NAMN]" follows such a record, nothing can
// be appended soundly and the append is refused, naming the file. The
// append is journaled (see AppendJournaled): a kill leaves the book as it
// was or with every record added. With `ifMissing` set, a cookbook that does
// not exist is NotFound with that message instead of being created.
struct AppendOptions {
    std::optional<std::string> ifMissing;
    // Another file of records appended by the same rule (the drink file):
    // how its last record ends, seen from the end of the file as
    // book::LastRecordEnding sees a cookbook's, and what the refusal calls
    // the file and a record. Empty: a cookbook.
    std::function<std::optional<book::Ending>(std::string_view tail, bool whole)> lastRecordEnding;
    std::string_view fileKind = "cookbook";
    std::string_view recordKind = "recipe";
};
Result<void> AppendRecords(const fs::path& folder, const fs::path& book, std::string_view records,
                           const AppendOptions& options = {});
Result<void> DeleteRecipe(const fs::path& folder, std::string_view file, std::string_view name,
                          std::size_t occurrence = 0);
Result<void> ReplaceRecipe(const fs::path& folder, std::string_view file, std::string_view oldName,
                           const Recipe& recipe, std::size_t occurrence = 0);
// The record `ref` names, "[NAMN]" and its lines as the file holds them,
// into `targetFile` of the folder, replacing it whole.
Result<void> CopyRecipeLines(const fs::path& folder, const RecipeRef& ref, std::string_view targetFile);

// Refuses values that would break the record structure when written: a
// one-line value with a line break or equal to a tag, a block line equal to
// a tag that ends a block or starts a record. The message names the field.
Result<void> CheckRecipe(const Recipe& recipe);

// The same operations on bytes in memory; the file operations are these plus
// reading and the safe write. Exposed for the command line and for tests.
namespace book {
std::vector<std::string> Names(std::string_view bytes);
NameIndex Index(std::string_view bytes);
std::optional<RecipePosition> Find(std::string_view bytes, std::string_view name, std::size_t occurrence = 0);
Recipe ReadAt(std::string_view bytes, std::size_t nameOffset);
std::optional<std::string> LastLine(std::string_view bytes);
// How records that start with their own "[NAMN]" line join a book whose
// last bytes are `tail` (see AppendRecords).
struct Join {
    bool lineEndFirst = false;
    bool ownStartTag = true;
};
Join JoinAfter(std::string_view tail);
// How a book's last record ends, seen from the end of the book: `tail`, the
// entire file when `whole`. A record cut short (by a kill, or written so by
// another program) would take in the lines of the next record appended after
// it; `missing` holds the lines, CR LF ended, that end it as ReadAt reads it
// (the missing tags, and empty values in its place). Empty when the last
// record is whole or there is none. Nullopt when the tail is too short to
// tell where the last record starts.
std::optional<Ending> LastRecordEnding(std::string_view tail, bool whole);
Pieces WithoutRecord(std::string_view bytes, const RecipePosition& pos);
Pieces WithReplaced(std::string_view bytes, const RecipePosition& pos, const Recipe& recipe);
// The record from its name line on, every line with CR LF.
std::string RecordBodyBytes(const Recipe& recipe);
// What CopyRecipeLines writes for the record at `pos`: "[NAMN]", then the
// file's lines from the name line up to the next "[NAMN]" line or the end.
std::string CopiedRecordBytes(std::string_view bytes, const RecipePosition& pos);
}  // namespace book

}  // namespace pottiva
