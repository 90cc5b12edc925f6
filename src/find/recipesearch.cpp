#include "find/recipesearch.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "data/codec.h"
#include "data/folderlock.h"
#include "data/leadingnumber.h"
#include "data/recipebook.h"
#include "find/findfiles.h"

namespace pottiva {

namespace {

// Reads forward to the line `wanted`; false at the end of the file.
bool SkipPast(LineCursor& cur, std::string_view wanted)
{
    while (!cur.atEnd()) {
        if (cur.next() == wanted)
            return true;
    }
    return false;
}

// The ingredient text of a record: each line followed by one space, up to
// and including the first line that begins with "[", all in lower case.
std::string IngredientText(std::string_view region)
{
    std::string text;
    text.reserve(region.size());
    LineCursor cur(region);
    while (!cur.atEnd()) {
        text.append(cur.next());
        text.push_back(' ');
    }
    return LowerCp1252(text);
}

}  // namespace

std::vector<std::string> MaxTimeChoices()
{
    std::vector<std::string> choices;
    for (int m = 0; m <= kMaxTimeLimit; m += kMaxTimeStep)
        choices.push_back(std::to_string(m));
    return choices;
}

std::optional<int> ParseMaxTime(std::string_view text)
{
    const auto choices = MaxTimeChoices();
    const auto it = std::find(choices.begin(), choices.end(), text);
    if (it == choices.end())
        return std::nullopt;
    return static_cast<int>(it - choices.begin()) * kMaxTimeStep;
}

bool PassesTime(std::string_view timeText, int maxMinutes)
{
    const std::size_t space = timeText.find(' ');
    const Decimal minutes = LeadingNumber(timeText.substr(0, space));
    // minutes <= max, exactly: a whole part below the maximum, or equal to
    // it with nothing after the point.
    std::uint64_t scale = 1;
    for (int i = 0; i < minutes.places; ++i)
        scale *= 10;
    const std::uint64_t whole = minutes.units / scale;
    const auto max = static_cast<std::uint64_t>(std::max(maxMinutes, 0));
    return whole < max || (whole == max && minutes.units % scale == 0);
}

bool PassesIngredients(std::string_view ingredientText, const std::vector<std::string>& items)
{
    return std::all_of(items.begin(), items.end(), [ingredientText](const std::string& item) {
        return ingredientText.find(item) != std::string_view::npos;
    });
}

std::string HitsText(std::size_t hits)
{
    return std::to_string(hits) + " hits";
}

namespace search {

std::string IndexBytes(std::string_view cookbook)
{
    std::string out;
    LineCursor cur(cookbook);
    while (!cur.atEnd()) {
        if (cur.next() != tag::kName || cur.atEnd())
            continue;
        out.append(cur.next());
        out.append(kCrLf);
        if (SkipPast(cur, tag::kTime) && !cur.atEnd())
            out.append(cur.next());
        out.append(kCrLf);
    }
    return out;
}

SearchOutcome Run(std::string_view index, std::string_view cookbook, const SearchCriteria& criteria)
{
    SearchOutcome outcome;
    LineCursor entries(index);
    LineCursor book(cookbook);
    // How many records of each name the walk has passed: a hit opens the
    // record that matched, not the first of its name.
    std::unordered_map<std::string_view, std::size_t> seen;
    std::size_t occurrence = 0;
    while (!entries.atEnd()) {
        const std::string_view name = entries.next();
        if (entries.atEnd())
            break;
        const std::string_view time = entries.next();

        // The record of that name further on, matched as FindRecipe matches:
        // the line after a "[NAMN]" is a name, never a tag.
        bool found = false;
        while (!found && !book.atEnd()) {
            if (book.next() == tag::kName && !book.atEnd()) {
                const std::string_view record = book.next();
                occurrence = seen[record]++;
                found = record == name;
            }
        }
        if (!found || !SkipPast(book, tag::kIngredients))
            break;
        // The ingredient lines end with the first line that begins with
        // "[", which belongs to the text too.
        const std::size_t from = book.position();
        bool closed = false;
        while (!closed && !book.atEnd()) {
            const std::string_view line = book.next();
            closed = !line.empty() && line.front() == '[';
        }
        if (!closed)
            break;
        const std::string_view ingredients = cookbook.substr(from, book.position() - from);
        if (!SkipPast(book, tag::kType) || book.atEnd())
            break;
        const std::string_view type = book.next();

        // The text is built only for a recipe that the cheaper tests let through.
        if (type == criteria.type && PassesTime(time, criteria.maxMinutes)
            && (criteria.ingredients.empty() || PassesIngredients(IngredientText(ingredients), criteria.ingredients))) {
            outcome.hits.emplace_back(name);
            outcome.occurrences.push_back(occurrence);
        }
        ++outcome.examined;
    }
    return outcome;
}

}  // namespace search

Result<void> WriteSearchIndex(const fs::path& folder, std::string_view file)
{
    // Held from the read to the rename, so the index is of one state of the book.
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    auto book = OpenCookbookToSearch(folder, file);
    if (!book)
        return book.error();
    return WriteScratchFile(folder, kSearchIndexFile, search::IndexBytes(book->bytes()));
}

Result<SearchOutcome> SearchRecipes(const fs::path& folder, std::string_view file, const SearchCriteria& criteria)
{
    auto book = OpenCookbookToSearch(folder, file);
    if (!book)
        return book.error();
    auto index = MappedFile::open(FileIn(folder, kSearchIndexFile));
    if (!index)
        return index.error();
    return search::Run(index->bytes(), book->bytes(), criteria);
}

Result<SearchCriteria> CheckSearchRequest(const std::vector<std::string>& types, std::string type,
                                          std::string_view maxTime, std::vector<std::string> ingredients)
{
    if (std::find(types.begin(), types.end(), type) == types.end())
        return Refused("\"" + Cp1252ToUtf8(type) + "\" is not one of the dish types.");
    const auto max = ParseMaxTime(maxTime);
    if (!max)
        return Refused("The maximum cooking time must be one of 0, 10, 20, ... 300 minutes, not \""
                       + Cp1252ToUtf8(maxTime) + "\".");
    return SearchCriteria{std::move(type), *max, std::move(ingredients)};
}

}  // namespace pottiva
