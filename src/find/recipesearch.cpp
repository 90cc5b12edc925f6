#include "find/recipesearch.h"

#include <algorithm>
#include <array>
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

// What a byte folds to: one or two small letters (the second 0 when one).
struct Folded {
    char first;
    char second;
};

constexpr std::array<Folded, 256> MakeFoldTable()
{
    std::array<Folded, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = {static_cast<char>(c), 0};
    for (int c = 'A'; c <= 'Z'; ++c)
        t[static_cast<std::size_t>(c)].first = static_cast<char>(c - 'A' + 'a');
    const auto set = [&t](int from, int to, char first, char second = 0) {
        for (int c = from; c <= to; ++c)
            t[static_cast<std::size_t>(c)] = {first, second};
    };
    // The letters of Windows-1252 with a mark, capital and small.
    set(0x8A, 0x8A, 's');
    set(0x9A, 0x9A, 's');
    set(0x8C, 0x8C, 'o', 'e');
    set(0x9C, 0x9C, 'o', 'e');
    set(0x8E, 0x8E, 'z');
    set(0x9E, 0x9E, 'z');
    set(0x9F, 0x9F, 'y');
    for (const int base : {0xC0, 0xE0}) {
        set(base + 0x00, base + 0x05, 'a');
        set(base + 0x06, base + 0x06, 'a', 'e');
        set(base + 0x07, base + 0x07, 'c');
        set(base + 0x08, base + 0x0B, 'e');
        set(base + 0x0C, base + 0x0F, 'i');
        set(base + 0x10, base + 0x10, 'd');
        set(base + 0x11, base + 0x11, 'n');
        set(base + 0x12, base + 0x16, 'o');
        // Between them, 0xD7 and 0xF7 are the signs of multiplication and division.
        set(base + 0x18, base + 0x18, 'o');
        set(base + 0x19, base + 0x1C, 'u');
        set(base + 0x1D, base + 0x1D, 'y');
        set(base + 0x1E, base + 0x1E, 't', 'h');
    }
    set(0xDF, 0xDF, 's', 's');
    set(0xFF, 0xFF, 'y');
    return t;
}

constexpr std::array<Folded, 256> kFold = MakeFoldTable();

bool IsBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\xA0';
}

bool IsRecordTag(std::string_view line)
{
    return !line.empty() && line.front() == '['
           && (line == tag::kName || line == tag::kServings || line == tag::kTime || line == tag::kIngredients
               || line == tag::kMethod || line == tag::kType);
}

// The folded lines of a stretch of a record, each followed by a line break,
// the record's tags left out: a word is found within one line, never across
// two, and never in a tag ("[G\xD6RA]" is no word of a recipe).
void AppendFoldedLines(std::string& out, std::string_view region)
{
    LineCursor cur(region);
    while (!cur.atEnd()) {
        const std::string_view line = cur.next();
        if (IsRecordTag(line))
            continue;
        AppendFolded(out, line);
        out.push_back('\n');
    }
}

}  // namespace

void AppendFolded(std::string& out, std::string_view cp1252)
{
    for (const char c : cp1252) {
        const Folded f = kFold[static_cast<unsigned char>(c)];
        out.push_back(f.first);
        if (f.second != 0)
            out.push_back(f.second);
    }
}

std::string FoldForSearch(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size());
    AppendFolded(out, cp1252);
    return out;
}

std::vector<std::string> SearchWords(std::string_view cp1252)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < cp1252.size()) {
        while (i < cp1252.size() && IsBlankByte(cp1252[i]))
            ++i;
        const std::size_t from = i;
        while (i < cp1252.size() && !IsBlankByte(cp1252[i]))
            ++i;
        if (i > from)
            words.push_back(FoldForSearch(cp1252.substr(from, i - from)));
    }
    return words;
}

bool PassesWords(std::string_view foldedText, const std::vector<std::string>& words)
{
    return std::all_of(words.begin(), words.end(), [foldedText](const std::string& word) {
        return foldedText.find(word) != std::string_view::npos;
    });
}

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
    // Reused from recipe to recipe, so the word search allocates only while
    // it meets longer records than before.
    std::string folded;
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
        // The method runs from there to the "[TYP]" line.
        const std::size_t methodFrom = book.position();
        std::size_t methodTo = methodFrom;
        bool typed = false;
        while (!typed && !book.atEnd()) {
            methodTo = book.position();
            typed = book.next() == tag::kType;
        }
        if (!typed || book.atEnd())
            break;
        const std::string_view type = book.next();

        // The texts are built only for a recipe that the cheaper tests let through.
        bool passes =
            (!criteria.type || type == *criteria.type) && PassesTime(time, criteria.maxMinutes)
            && (criteria.ingredients.empty() || PassesIngredients(IngredientText(ingredients), criteria.ingredients));
        if (passes && !criteria.words.empty()) {
            folded.clear();
            AppendFolded(folded, name);
            folded.push_back('\n');
            AppendFoldedLines(folded, ingredients);
            AppendFoldedLines(folded, cookbook.substr(methodFrom, methodTo - methodFrom));
            passes = PassesWords(folded, criteria.words);
        }
        if (passes) {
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

Result<SearchCriteria> CheckSearchRequest(const std::vector<std::string>& types, std::optional<std::string> type,
                                          std::string_view maxTime, std::vector<std::string> ingredients,
                                          std::string_view text)
{
    if (type && std::find(types.begin(), types.end(), *type) == types.end())
        return Refused("\"" + Cp1252ToUtf8(*type) + "\" is not one of the dish types.");
    const auto max = ParseMaxTime(maxTime);
    if (!max)
        return Refused("The maximum cooking time must be one of 0, 10, 20, ... 300 minutes, not \""
                       + Cp1252ToUtf8(maxTime) + "\".");
    return SearchCriteria{std::move(type), *max, std::move(ingredients), SearchWords(text)};
}

}  // namespace pottiva
