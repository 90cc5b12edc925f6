#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

inline constexpr std::string_view kDishTypesFile = "typer.txt";
inline constexpr std::string_view kVocabularyFile = "sok.txt";
inline constexpr std::string_view kPictureFile = "bilder.txt";

// The dish types that other windows rely on by name and that cannot be deleted.
inline constexpr std::string_view kOriginalDishTypes[] = {"Imported", "Accessories", "Hot dish", "Desserts",
                                                          "First Course"};
bool IsOriginalDishType(std::string_view type);

Result<std::vector<std::string>> ReadDishTypes(const fs::path& folder);
Result<void> WriteDishTypes(const fs::path& folder, const std::vector<std::string>& types);
// The first of `dishTypes` that a category text (Windows-1252) names, in any
// case: the whole text, else one of its comma-separated parts ("Dessert,
// Snack" names two), in their order. Empty when it names none. The imports
// give their recipes a type by it.
std::string DishTypeNamed(std::string_view categories, const std::vector<std::string>& dishTypes);

// A missing vocabulary is one of no words, which the first write creates; a
// file that is there but cannot be read is an error, so that nobody edits
// and writes it over.
Result<std::vector<std::string>> ReadVocabulary(const fs::path& folder);
Result<void> WriteVocabulary(const fs::path& folder, const std::vector<std::string>& words);
Result<void> AppendVocabulary(const fs::path& folder, const std::vector<std::string>& words);

// The path of the first entry for the name; nothing when the register has
// no entry (or no register), including a name on its very last line.
Result<std::optional<std::string>> FindPicture(const fs::path& folder, std::string_view recipeName);
// The picture file of the recipe as the program opens it: a registered path
// is absolute or relative to the program folder, and may have been written
// with Windows' back-slashes. Nothing when the recipe has no entry or an empty
// path (a picture dialog that was cancelled). The file need not exist.
Result<std::optional<fs::path>> FindPictureFile(const fs::path& folder, std::string_view recipeName);
Result<void> RegisterPicture(const fs::path& folder, std::string_view recipeName, std::string_view path);
// NotFound when the register has no entry for the name.
Result<void> ReplacePicture(const fs::path& folder, std::string_view recipeName, std::string_view path);
// What the edit window does: replace the first entry, or register one.
Result<void> SetPicture(const fs::path& folder, std::string_view recipeName, std::string_view path);

}  // namespace pottiva
