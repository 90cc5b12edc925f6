#pragma once

// Recipes from the files other recipe programs write: MasterCook's text
// export (".mxp") and XML export (".mx2"), RecipeML, Paprika (".paprikarecipe"
// and the archive ".paprikarecipes"), and the schema.org Recipe JSON that the
// self-hosted managers export, alone or as a zip of one folder per recipe.
// Each format is known by its content, never by the file's name.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/recipebook.h"
#include "data/result.h"
#include "data/textfile.h"
#include "kitchen/newingredients.h"

namespace pottiva {

enum class RecipeFileFormat {
    Unknown,
    MasterCookText,
    MasterCookXml,
    RecipeMl,
    PaprikaArchive,
    PaprikaRecipe,
    SchemaJson,
    SchemaArchive,
};

// The format's name as a message says it ("MasterCook", "RecipeML", ...).
std::string_view RecipeFileFormatName(RecipeFileFormat format);

// Which format the bytes are, from their content.
RecipeFileFormat SniffRecipeFile(std::string_view bytes);

// A file is refused before anything of it is read past this; an archive's
// pieces are capped before they are unpacked, one by one and all together.
inline constexpr std::size_t kOtherProgramFileMaxBytes = std::size_t(64) << 20;
inline constexpr std::size_t kUnpackedPieceMaxBytes = std::size_t(16) << 20;
inline constexpr std::size_t kUnpackedTotalMaxBytes = std::size_t(256) << 20;
inline constexpr std::size_t kArchiveMaxEntries = 100000;

struct RecipePicture {
    std::string extension;  // ".jpg", ".png", ".gif": what its bytes are
    std::string bytes;
};

struct RecipeFromFile {
    Recipe recipe;  // Windows-1252, ready for a cookbook
    std::optional<RecipePicture> picture;
};

struct OtherProgramRecipes {
    RecipeFileFormat format = RecipeFileFormat::Unknown;
    std::vector<RecipeFromFile> recipes;
    // The recipes that could not be read: a name or a place, and why (UTF-8).
    std::vector<std::string> unreadable;
    // Characters without a close letter written as "?", and letters written
    // as their closest plain letter (see ToCookbookText).
    std::size_t replaced = 0;
    std::size_t closest = 0;
};

// The recipes of a file of any of the formats above. The dish type is the
// first of the recipe's categories that names one of `dishTypes`, else
// "Imported". Refused, with the reason, for a format none of them is, for
// bytes past the caps, or a file that holds no recipe at all.
//
// Takes any bytes whatever and touches nothing but memory: the entry point
// for fuzzing the readers.
Result<OtherProgramRecipes> ReadOtherProgramFile(std::string_view bytes, const std::vector<std::string>& dishTypes);

struct OtherProgramImport {
    std::size_t imported = 0;
    std::size_t skipped = 0;  // held by the cookbook already
    std::size_t pictures = 0;
    std::string message;  // UTF-8, what the user is told
};

// Reads `file` and appends its recipes to the cookbook `bookFile` of the
// program folder in one write; their pictures are saved in the program
// folder under names of our own and registered for them ("bilder.txt").
// Nothing is written when the file cannot be read. The ingredient lines of
// the recipes added go to `newIngredients` when given.
Result<OtherProgramImport> ImportOtherProgramFile(const fs::path& folder, std::string_view bookFile,
                                                  const fs::path& file,
                                                  NewIngredientCollector* newIngredients = nullptr);

}  // namespace pottiva
