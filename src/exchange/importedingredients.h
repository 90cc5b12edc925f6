#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pottiva {

class AppContext;

// After an import the ingredients of its recipes that the vocabulary lacks
// are offered in "New ingredients?", as after a recipe is typed or
// downloaded, so that the searches know them.

// The vocabulary to measure the imported recipes against; nothing when the
// user turned the check for new ingredients off, or when the vocabulary
// cannot be read (the import itself has gone well).
std::optional<std::vector<std::string>> VocabularyToCheck(AppContext& context);

// Opens "New ingredients?" with the words (Windows-1252, lower case), each
// once, in one step; nothing opens when there are none.
void OfferNewIngredients(AppContext& context, std::vector<std::string> words);

}  // namespace pottiva
