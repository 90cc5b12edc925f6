/*
 * Reads the food measures file into a map keyed by lower-cased name, and matches ingredient text
 * to rows of the nutrition table. Parse walks the bytes line by line and splits each line on TABs
 * into a name, grams per millilitre, grams per piece and a piece word; a figure that fails its
 * checks becomes none. MatchFood builds candidate texts from the trimmed ingredient and tries each
 * one, first as written and then in singular forms. Each try looks for an exact case-blind name
 * before falling back to FindIngredient. FoodDensities reads both tables once and returns a lookup
 * that joins MatchFood to the measures.
 */
#include "nutrition/foodmeasures.h"

#include <cmath>
#include <memory>
#include <vector>

#include "data/codec.h"
#include "data/leadingnumber.h"

namespace pottiva {

namespace {

// No food is denser than this many grams a millilitre, and no piece a
// recipe counts weighs more than this many grams: a figure beyond is a
// damaged line, not a food.
constexpr double kMostGramsPerMl = 30;
constexpr double kMostGramsPerPiece = 100'000;
constexpr std::size_t kLongestPieceWord = 16;

// A field counts only when IsPlainNumber accepts it and its value is finite and in (0, most]. With
// most at 30, "1.03" gives 1.03, while "0", "45" and an empty field give none.
std::optional<double> MeasureFigure(std::string_view field, double most)
{
    if (!IsPlainNumber(field))
        return std::nullopt;
    const double value = LeadingNumber(field).toDouble();
    if (!std::isfinite(value) || value <= 0 || value > most)
        return std::nullopt;
    return value;
}

// Takes the field up to the next TAB and moves `rest` past it. With no TAB left, the whole rest is
// the field and `rest` becomes empty, so later calls give empty fields.
std::string_view NextMeasureField(std::string_view& rest)
{
    const std::size_t tab = rest.find('\t');
    const std::string_view field = rest.substr(0, tab);
    rest = tab == std::string_view::npos ? std::string_view{} : rest.substr(tab + 1);
    return field;
}

bool IsNameBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Only spaces and TABs are trimmed; any other blank byte stays part of the name.
std::string_view TrimmedName(std::string_view s)
{
    while (!s.empty() && IsNameBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsNameBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Names of different lengths never match; otherwise the names are compared byte by byte through
// LowerCp1252.
bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerCp1252(a[i]) != LowerCp1252(b[i]))
            return false;
    }
    return true;
}

// An exact name anywhere in the table wins over FindIngredient, even when FindIngredient would
// stop at an earlier row.
std::optional<std::size_t> MatchFoodName(const NutritionTable& table, std::string_view text)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (SameNameIgnoringCase(table[i].name, text))
            return i;
    }
    return FindIngredient(table, text);
}

// The text with its last word in the singular, the ways English makes a
// plural: "berries" "berry", "tomatoes" "tomato", "peaches" "peach",
// "eggs" "egg". Each form is tried in that order.
std::vector<std::string> SingularForms(std::string_view text)
{
    std::vector<std::string> out;
    const std::string lower = LowerCp1252(text);
    // Drops the last n bytes of the text as written, keeping its capitals, and appends `add`. A
    // form that trims to nothing is not offered. For example, "Berries" gives "Berry", then
    // "Berri", then "Berrie".
    auto cut = [&](std::size_t n, std::string_view add = {}) {
        std::string s(text.substr(0, text.size() - n));
        s += add;
        if (!TrimmedName(s).empty())
            out.push_back(std::move(s));
    };
    if (lower.ends_with("ies"))
        cut(3, "y");
    if (lower.ends_with("es"))
        cut(2);
    // The "ss" guard keeps "glass" from becoming "glas"; "glasses" still gives "glass" through the
    // "es" cut.
    if (lower.ends_with("s") && !lower.ends_with("ss"))
        cut(1);
    return out;
}

}  // namespace

FoodMeasures FoodMeasures::Parse(std::string_view bytes)
{
    FoodMeasures measures;
    LineCursor lines(bytes);
    while (!lines.atEnd()) {
        std::string_view rest = lines.next();
        // Dropping a trailing CR makes CR LF lines and bare LF lines read the same.
        if (!rest.empty() && rest.back() == '\r')
            rest.remove_suffix(1);
        // A line is a comment only when "#" is its very first byte.
        if (rest.starts_with('#'))
            continue;
        const std::string_view name = NextMeasureField(rest);
        // Empty lines and lines whose name is blank add nothing.
        if (TrimmedName(name).empty())
            continue;
        FoodMeasure m;
        m.gramsPerMl = MeasureFigure(NextMeasureField(rest), kMostGramsPerMl);
        m.gramsPerPiece = MeasureFigure(NextMeasureField(rest), kMostGramsPerPiece);
        // The piece word is read only when the piece weight counts. A word longer than 16 bytes
        // leaves the piece empty, but the weight is kept.
        if (m.gramsPerPiece) {
            const std::string_view piece = TrimmedName(NextMeasureField(rest));
            // A word, not a damaged line's rest.
            if (piece.size() <= kLongestPieceWord)
                m.piece = LowerCp1252(piece);
        }
        // The key is the name field untrimmed, in small letters. try_emplace keeps the first line
        // for a key, so a later line that differs only in capitals is ignored.
        measures.m_byName.try_emplace(LowerCp1252(name), m);
    }
    return measures;
}

const FoodMeasure* FoodMeasures::find(std::string_view tableName) const
{
    const auto it = m_byName.find(LowerCp1252(tableName));
    return it == m_byName.end() ? nullptr : &it->second;
}

Result<FoodMeasures> ReadFoodMeasures(const fs::path& folder)
{
    const fs::path path = FileIn(folder, kMeasuresFile);
    std::error_code ec;
    // If the status cannot be found, `ec` is set and the file counts as absent. An absent file
    // gives an empty table, not an error.
    if (!fs::exists(fs::symlink_status(path, ec)))
        return FoodMeasures{};
    auto bytes = ReadFileBytes(path);
    if (!bytes)
        return FileError("The food measures could not be read. " + bytes.error().message);
    return FoodMeasures::Parse(*bytes);
}

std::optional<std::size_t> MatchFood(const NutritionTable& table, std::string_view ingredient)
{
    const std::string_view text = TrimmedName(ingredient);
    if (text.empty())
        return std::nullopt;
    // The text, then the text from each later word on.
    std::vector<std::string_view> candidates;
    // A candidate starts at position 0 and at each non-blank byte after a blank, so a run of
    // blanks gives one candidate. "all-purpose flour" gives "all-purpose flour" and "flour"; a
    // hyphen is not a blank.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 0 || (IsNameBlank(text[i - 1]) && !IsNameBlank(text[i])))
            candidates.push_back(text.substr(i));
    }
    for (std::string_view c : candidates) {
        if (auto found = MatchFoodName(table, c))
            return found;
    }
    // Every candidate as written is tried before any singular form. So for "fresh eggs", the texts
    // "fresh eggs" and "eggs" come before "fresh egg" and "egg".
    for (std::string_view c : candidates) {
        for (const std::string& singular : SingularForms(c)) {
            if (auto found = MatchFoodName(table, singular))
                return found;
        }
    }
    return std::nullopt;
}

kitchen::GramsPerMl FoodDensities(const fs::path& folder)
{
    auto table = ReadNutritionTable(folder);
    auto measures = ReadFoodMeasures(folder);
    // A read failure of either table, or a measures table with no names, gives a lookup that
    // always answers none, and the failure is not reported.
    if (!table || !measures || measures->empty())
        return [](std::string_view) -> std::optional<double> { return std::nullopt; };
    // The shared pointer lets every copy of the returned function share one pair of tables, which
    // live as long as any copy does.
    auto tables =
        std::make_shared<const std::pair<NutritionTable, FoodMeasures>>(std::move(*table), std::move(*measures));
    return [tables](std::string_view ingredient) -> std::optional<double> {
        const auto row = MatchFood(tables->first, ingredient);
        if (!row)
            return std::nullopt;
        // The measures are looked up by the matched row's table name. A row with no measures line,
        // or with no millilitre figure, gives none.
        const FoodMeasure* m = tables->second.find(tables->first[*row].name);
        return m != nullptr ? m->gramsPerMl : std::nullopt;
    };
}

}  // namespace pottiva
