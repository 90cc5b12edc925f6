#include "exchange/mealmasterexport.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "data/asciichars.h"
#include "data/codec.h"
#include "exchange/dostext.h"
#include "exchange/htmlexport.h"
#include "kitchen/arithmetic.h"

namespace pottiva {
namespace {

constexpr std::size_t kExportAmountWidth = 7;
// The first column of ingredients ends at 39: past it a reader looks for a
// second column, so a longer text goes on below it.
constexpr std::size_t kExportTextWidth = 28;
constexpr std::size_t kExportMethodWidth = 75;

// Breaks a text into pieces of at most `first` characters (then `rest`),
// at blanks where it can.
std::vector<std::string> WrapAtBlanks(std::string_view text, std::size_t first, std::size_t rest)
{
    std::vector<std::string> pieces;
    text = Trim(text, Blanks::SpaceTab);
    std::size_t width = first;
    while (text.size() > width) {
        std::size_t cut = text.substr(0, width + 1).find_last_of(' ');
        if (cut == std::string_view::npos || cut == 0)
            cut = width;
        pieces.emplace_back(TrimEnd(text.substr(0, cut), Blanks::SpaceTab));
        text = TrimStart(text.substr(cut), Blanks::SpaceTab);
        width = rest;
    }
    if (!text.empty() || pieces.empty())
        pieces.emplace_back(text);
    return pieces;
}

// The amount as the column holds it: digits, fractions, a decimal point and
// a hyphen between the ends of a range; the text as written where it is
// that already ("1 1/2", "2-3"), else written anew ("1½", "0,5", "two").
std::string AmountColumn(std::string_view line, const kitchen::Amount& a)
{
    const std::string_view written = line.substr(a.begin, a.end - a.begin);
    const bool plain = std::all_of(written.begin(), written.end(),
                                   [](char c) { return IsDigit(c) || c == '/' || c == '.' || c == ' ' || c == '-'; });
    if (plain && !a.word)
        return std::string(written);
    return kitchen::FormatQuantity(*a.quantity, a.unit, '.');
}

std::string ColumnLine(std::string_view amount, std::string_view code, std::string_view text)
{
    std::string out(kExportAmountWidth > amount.size() ? kExportAmountWidth - amount.size() : 0, ' ');
    out += amount;
    out += ' ';
    out += code;
    out.append(2 - std::min<std::size_t>(2, code.size()), ' ');
    out += ' ';
    out += text;
    return out;
}

void AddIngredientLines(std::vector<std::string>& out, std::string_view line)
{
    const std::string_view trimmed = Trim(line, Blanks::SpaceTab);
    if (trimmed.empty())
        return;  // a blank line would end the ingredients
    const kitchen::Amount a = kitchen::ReadAmount(line);
    if (!a.has() && trimmed.back() == ':') {
        out.push_back("MMMMM-----" + std::string(TrimEnd(trimmed.substr(0, trimmed.size() - 1), Blanks::SpaceTab))
                      + "-----");
        return;
    }
    std::string amount;
    std::string_view code;
    std::string text(trimmed);
    if (a.has() && a.usable) {
        amount = AmountColumn(line, a);
        std::string_view rest = line.substr(a.restBegin);
        if (a.unit != nullptr && !a.unit->mealMasterCode.empty()) {
            code = a.unit->mealMasterCode;
            text = std::string(rest);
        } else if (a.unit != nullptr) {
            // A measure without a code of its own (krm, msk, a clove) keeps
            // its word at the start of the text.
            text = std::string(line.substr(a.unitBegin, a.unitEnd - a.unitBegin));
            if (!rest.empty())
                text += ' ' + std::string(rest);
        } else {
            text = std::string(rest);
        }
        if (amount.empty() || amount.size() > kExportAmountWidth) {
            amount.clear();
            code = {};
            text = std::string(trimmed);
        }
    }
    // A text alone that starts with "-" would read as the continuation of
    // the line above: it goes in brackets.
    if (amount.empty() && code.empty() && text.starts_with('-'))
        text.insert(0, "(") += ")";
    const auto pieces = WrapAtBlanks(text, kExportTextWidth, kExportTextWidth - 1);
    out.push_back(ColumnLine(amount, code, pieces.front()));
    for (std::size_t i = 1; i < pieces.size(); ++i)
        out.push_back(ColumnLine("", "", "-" + pieces[i]));
}

}  // namespace

std::vector<std::string> MealMasterLines(const Recipe& recipe)
{
    std::vector<std::string> out;
    out.emplace_back(kMealMasterHeader);
    out.emplace_back();
    out.push_back("      Title: " + std::string(Trim(recipe.name, Blanks::SpaceTab)));
    // One category: the dish type (Meal-Master takes up to five).
    out.push_back(" Categories: " + std::string(Trim(recipe.type, Blanks::SpaceTab)));
    const std::string_view servings = Trim(recipe.servings, Blanks::SpaceTab);
    std::string yield = "1 serving";
    if (kitchen::ServingsNumber(servings)) {
        const bool bare = servings.find_first_not_of("0123456789./- ") == std::string_view::npos;
        yield = std::string(servings) + (bare ? (servings == "1" ? " serving" : " servings") : "");
    }
    out.push_back("      Yield: " + yield);
    out.emplace_back();
    for (const auto& line : recipe.ingredients)
        AddIngredientLines(out, line);
    out.emplace_back();
    // Meal-Master parts paragraphs with blank lines. A method that has them
    // keeps its lines as they are; one that has none was typed a paragraph
    // to a line, and gets a blank line between them.
    const bool parted = std::any_of(recipe.method.begin(), recipe.method.end(),
                                    [](const std::string& l) { return Trim(l, Blanks::SpaceTab).empty(); });
    bool first = true;
    for (const auto& line : recipe.method) {
        const std::string_view t = TrimEnd(line, Blanks::SpaceTab);
        if (t.empty()) {
            out.emplace_back();
            continue;
        }
        if (!parted && !first)
            out.emplace_back();
        first = false;
        for (auto& piece : WrapAtBlanks(t, kExportMethodWidth, kExportMethodWidth)) {
            // A line of the method that a reader would take for a marker.
            if (piece.starts_with("MMMMM") || piece.starts_with("-----"))
                piece.insert(0, " ");
            out.push_back(std::move(piece));
        }
    }
    out.emplace_back();
    out.emplace_back("MMMMM");
    return out;
}

MealMasterExport ExportMealMaster(const std::vector<Recipe>& recipes, MealMasterEncoding encoding)
{
    return ExportMealMaster(
        recipes.size(), [&](std::size_t i) { return recipes[i]; }, encoding);
}

MealMasterExport ExportMealMaster(std::size_t count, const std::function<Recipe(std::size_t)>& recipe,
                                  MealMasterEncoding encoding)
{
    MealMasterExport e;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        for (const auto& line : MealMasterLines(recipe(i))) {
            text += line;
            text += "\r\n";
        }
        text += "\r\n";
        ++e.recipes;
    }
    if (encoding == MealMasterEncoding::Dos437)
        e.transliterated = Windows1252ToDos437(text, e.bytes);
    else
        e.bytes = std::move(text);
    return e;
}

Result<std::string> WriteMealMasterFile(const fs::path& file, const MealMasterExport& e)
{
    fs::path scratch = file;
    scratch += ".part";
    if (auto done = WriteFileAtomic(file, e.bytes, scratch); !done)
        return done.error();
    std::string message = std::to_string(e.recipes) + (e.recipes == 1 ? " recipe" : " recipes") + " exported.";
    if (e.transliterated > 0)
        message += " " + std::to_string(e.transliterated) + (e.transliterated == 1 ? " character" : " characters")
                   + " the file's code page lacks written as the nearest letters or signs.";
    return message;
}

Result<MealMasterExport> ExportMealMasterRecipes(const fs::path& folder, const std::vector<RecipeRef>& refs,
                                                 MealMasterEncoding encoding)
{
    // A cookbook mapped once, with where each name's records start. Kept
    // where the map puts it, so the names the lookup points into stay put.
    struct Book {
        MappedFile file;
        NameIndex index;
        std::unordered_map<std::string_view, std::vector<std::size_t>> offsets;
    };
    std::map<std::string, Book, std::less<>> books;
    std::vector<Recipe> recipes;
    recipes.reserve(refs.size());
    for (const RecipeRef& ref : refs) {
        auto at = books.find(ref.book);
        if (at == books.end()) {
            auto mapped = MappedFile::open(FileIn(folder, ref.book));
            if (!mapped)
                return mapped.error();
            at = books.emplace(ref.book, Book{std::move(*mapped), {}, {}}).first;
            Book& opened = at->second;
            opened.index = book::Index(opened.file.bytes());
            for (std::size_t i = 0; i < opened.index.names.size(); ++i)
                opened.offsets[opened.index.names[i]].push_back(opened.index.nameOffsets[i]);
        }
        const Book& book = at->second;
        const auto found = book.offsets.find(ref.name);
        if (found == book.offsets.end() || ref.occurrence >= found->second.size())
            return NotFound("The recipe " + Quoted(ref.name) + " is no longer in the cookbook " + Quoted(ref.book)
                            + ". Nothing was exported.");
        recipes.push_back(book::ReadAt(book.file.bytes(), found->second[ref.occurrence]));
    }
    return ExportMealMaster(recipes, encoding);
}

Result<MealMasterExport> ExportMealMasterBook(const fs::path& folder, std::string_view bookFile,
                                              MealMasterEncoding encoding)
{
    auto mapped = MappedFile::open(FileIn(folder, bookFile));
    if (!mapped)
        return mapped.error();
    const std::string_view bytes = mapped->bytes();
    const NameIndex index = book::Index(bytes);
    return ExportMealMaster(
        index.nameOffsets.size(), [&](std::size_t i) { return book::ReadAt(bytes, index.nameOffsets[i]); }, encoding);
}

MealMasterEncoding MealMasterEncodingOfFilter(int filter)
{
    return filter == 1 ? MealMasterEncoding::Windows1252 : MealMasterEncoding::Dos437;
}

std::string MealMasterInitialName(std::string_view utf8Name)
{
    // The web page's rules for a file name, with the Meal-Master extension.
    std::string name = HtmlInitialName(utf8Name);
    name.resize(name.size() - std::string_view(".html").size());
    return name + "." + std::string(kMealMasterExtension);
}

}  // namespace pottiva
