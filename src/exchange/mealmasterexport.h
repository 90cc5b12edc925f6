#pragma once

// Recipes written as a Meal-Master file, the format nearly every recipe
// program reads: the header line, "Title:", "Categories:" and "Yield:", the
// ingredients in their fixed columns (amount right-aligned in columns 1-7,
// the unit's two-letter code in 9-10, the text from 12, a longer text
// continued on lines that start with "-"), group headings as
// "MMMMM-----NAME-----", the method wrapped at 75 characters, and "MMMMM"
// closing each recipe. CR LF line ends.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/recipebook.h"
#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

// Meal-Master files come from DOS: code page 437 unless asked otherwise.
enum class MealMasterEncoding { Dos437, Windows1252 };

// The header line every recipe starts with.
inline constexpr std::string_view kMealMasterHeader = "MMMMM----- Recipe via Meal-Master (tm) v8.05";

// The lines of one recipe, in Windows-1252, without line ends.
std::vector<std::string> MealMasterLines(const Recipe& recipe);

struct MealMasterExport {
    std::string bytes;  // the file, in the asked encoding
    std::size_t recipes = 0;
    // Characters the encoding cannot hold, written as their closest
    // letters or signs.
    std::size_t transliterated = 0;
};

MealMasterExport ExportMealMaster(const std::vector<Recipe>& recipes, MealMasterEncoding encoding);
// The same for a whole cookbook, read a record at a time rather than held
// whole: `recipe(i)` gives record i of `count`.
MealMasterExport ExportMealMaster(std::size_t count, const std::function<Recipe(std::size_t)>& recipe,
                                  MealMasterEncoding encoding);

// Writes the file whole, through a scratch file beside it, so an export
// that fails leaves no torn file behind. The message to show: how many
// recipes, and how many characters were transliterated.
Result<std::string> WriteMealMasterFile(const fs::path& file, const MealMasterExport& exported);

// The recipes `refs` name, in their order, each read from its cookbook in
// `folder` (every ref names its book); each cookbook is read once, however
// many of its recipes are asked for. NotFound, naming it, for a recipe its
// cookbook no longer holds: then nothing is exported.
Result<MealMasterExport> ExportMealMasterRecipes(const fs::path& folder, const std::vector<RecipeRef>& refs,
                                                 MealMasterEncoding encoding);
// Every recipe of the cookbook `bookFile` in `folder`, a record at a time.
Result<MealMasterExport> ExportMealMasterBook(const fs::path& folder, std::string_view bookFile,
                                              MealMasterEncoding encoding);

// The save dialog's choices; the first two pick the encoding.
inline constexpr std::string_view kMealMasterSaveFilter =
    "Meal-Master, DOS (*.mmf)|*.mmf|Meal-Master, Windows (*.mmf)|*.mmf|All files (*.*)|*.*";
inline constexpr std::string_view kMealMasterExtension = "mmf";
// The encoding of the save dialog's filter number `filter` (from 0): the
// DOS code page unless the Windows one was chosen.
MealMasterEncoding MealMasterEncodingOfFilter(int filter);
// The file name the save dialog offers for a recipe or a cookbook: its name
// (UTF-8) with what a file name cannot hold replaced, and ".mmf".
std::string MealMasterInitialName(std::string_view utf8Name);

}  // namespace pottiva
