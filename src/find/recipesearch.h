#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

// The search index: name and cooking time of every record of the cookbook,
// as it stood when the search window opened.
inline constexpr std::string_view kSearchIndexFile = "s\xF6k.tmp";

// The maximum cooking times offered, in minutes: 0 to 300 in steps of 10.
inline constexpr int kMaxTimeStep = 10;
inline constexpr int kMaxTimeLimit = 300;
inline constexpr int kDefaultMaxTime = 50;
std::vector<std::string> MaxTimeChoices();
// The maximum a text names, when it is one of the choices exactly.
std::optional<int> ParseMaxTime(std::string_view text);

// The choice of the type list that lets every dish type through. It is no
// dish type: a type of that name in "typer.txt" is still chosen by its own
// entry.
inline constexpr std::string_view kAllTypesChoice = "(All types)";

struct SearchCriteria {
    std::optional<std::string> type;  // compared exactly; none: every type
    int maxMinutes = kDefaultMaxTime;
    std::vector<std::string> ingredients;  // ticked entries as the vocabulary spells them
    // Folded words (see SearchWords) that must each occur in the name, an
    // ingredient line or a method line; none: every recipe passes.
    std::vector<std::string> words = {};
};

// Text as the word search compares it: small letters without accents
// (Å and å are a, É is e, Æ is ae, ß is ss).
// Only for matching: what is shown and written keeps its letters.
std::string FoldForSearch(std::string_view cp1252);
void AppendFolded(std::string& out, std::string_view cp1252);
// The words of a typed text, folded: split at blanks, empty ones dropped.
std::vector<std::string> SearchWords(std::string_view cp1252);
// Whether every word occurs in `foldedText` (a plain substring search, so
// "egg" finds "eggplant").
bool PassesWords(std::string_view foldedText, const std::vector<std::string>& words);

// The three tests of one recipe.
// A time text counts as the number at the start of its first word ("45 min"
// is 45, "1h" is 1, "ca 30" and "" are 0).
bool PassesTime(std::string_view timeText, int maxMinutes);
// `ingredientText` is the recipe's ingredient text in lower case; every item,
// unchanged, must occur in it. No items: every recipe passes.
bool PassesIngredients(std::string_view ingredientText, const std::vector<std::string>& items);

// What a search found: the hits in index order (duplicates kept) and how many
// index entries were examined to the end. The count line changes only when
// an entry was examined, so a search that ends at once leaves it as it was.
struct SearchOutcome {
    std::vector<std::string> hits;
    // For each hit, which record of its name it is (see RecipeRef).
    std::vector<std::size_t> occurrences;
    std::size_t examined = 0;
};

// "N hits", as the window counts them (also "1 hits").
std::string HitsText(std::size_t hits);

namespace search {
// The index of a cookbook: for every "[NAMN]" line, the name after it and
// the line after the next "[TID]" (empty when there is none).
std::string IndexBytes(std::string_view cookbook);
// Walks index and cookbook forward together, each once: a name the cookbook
// no longer holds further on, or a record cut short, ends the search.
SearchOutcome Run(std::string_view index, std::string_view cookbook, const SearchCriteria& criteria);
}  // namespace search

// Writes the index of the cookbook `file`, under the folder lock. A cookbook
// that cannot be read writes nothing.
Result<void> WriteSearchIndex(const fs::path& folder, std::string_view file);
// Searches the cookbook `file` through the index as it was last written.
Result<SearchOutcome> SearchRecipes(const fs::path& folder, std::string_view file, const SearchCriteria& criteria);

// What the command line refuses before it searches: a type that is not one
// of `types` (none: every type), a maximum that is not one of the choices.
// `text` holds the words to look for, as typed.
Result<SearchCriteria> CheckSearchRequest(const std::vector<std::string>& types, std::optional<std::string> type,
                                          std::string_view maxTime, std::vector<std::string> ingredients,
                                          std::string_view text = {});

}  // namespace pottiva
