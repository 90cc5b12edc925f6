#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/leadingnumber.h"
#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

// The nutrition table: records of 11 lines, a name and ten values per 100 g.
// The program only reads it.
inline constexpr std::string_view kNutritionFile = "index.txt";
inline constexpr std::size_t kNutritionValueCount = 10;

// The positions of the values in a record (after its name line).
enum NutritionValue : std::size_t {
    kEnergyKj,
    kEnergyKcal,
    kWater,
    kProtein,
    kFat,
    kCarbohydrates,
    kCalcium,
    kIron,
    kVitaminA,
    kVitaminC,
};

struct NutritionRecord {
    std::string name;  // Windows-1252
    std::vector<std::string> values;  // as written; fewer than ten only in a last record cut short

    // A value read as a leading number; a value the record lacks is 0.
    Decimal number(std::size_t index) const;
};

using NutritionTable = std::vector<NutritionRecord>;

// Any bytes make a table: records follow each other to the end of the
// bytes, and a last record cut short keeps the lines it has (a name alone
// is a record without values).
NutritionTable ParseNutritionTable(std::string_view bytes);

// "index.txt" in the program folder. A missing or unreadable file is a
// FileError whose message names it.
Result<NutritionTable> ReadNutritionTable(const fs::path& folder);

// The first record whose name equals `name` exactly (case-sensitive). Only
// names are compared, never value lines, so a name such as "0" cannot be
// mistaken for a value of an earlier record.
const NutritionRecord* FindNutritionRecord(const NutritionTable& table, std::string_view name);

// The record named `name` as "index.txt" holds it now (the index window reads
// it afresh for the chart of a clicked row). NotFound, with a message naming
// it, when the table no longer has the name.
Result<NutritionRecord> ReadNutritionRecord(const fs::path& folder, std::string_view name);

// The names of the records in file order (the calculator's list sorts them
// in the user's locale order).
std::vector<std::string> NutritionNames(const NutritionTable& table);

// ---- Finding by the start of a name ----

// The key the find compares with: the first character of the text in
// capitals and the rest in small letters, Windows-1252 ("mjÖLK" gives
// "Mjölk").
std::string FindKey(std::string_view cp1252Text);

// The position of the first record (file order) whose first n characters are
// the key of `cp1252Text`, n being the length of the text; a name shorter
// than the text never matches. An empty text finds nothing: the window does
// nothing then rather than report it.
std::optional<std::size_t> FindIngredient(const NutritionTable& table, std::string_view cp1252Text);

// The one message of the index window: the find matched no name.
inline constexpr std::string_view kIngredientNotFound = "Ingrediensen fanns ej";

}  // namespace pottiva
