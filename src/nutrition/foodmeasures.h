#pragma once

// What a cup or a piece of a food of the nutrition table weighs, and which
// food of the table an ingredient line names.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/result.h"
#include "data/textfile.h"
#include "kitchen/arithmetic.h"
#include "nutrition/nutritiontable.h"

namespace pottiva {

// The food measures beside the nutrition table, written by
// tools/nutrition/make_measures.py. Windows-1252, lines ending in CR LF (a
// bare LF is read too); a line starting with "#" is a comment. One food a
// line: its name exactly as "index.txt" writes it, a TAB, the weight of a
// millilitre in grams, a TAB, the weight of one piece in grams, a TAB, what
// that piece is ("medium", "large", "whole", "clove", "stick", "piece",
// "slice"). An empty field is not known. A program folder without the file works as before:
// no line is then counted by volume or by piece.
inline constexpr std::string_view kMeasuresFile = "measures.txt";

struct FoodMeasure {
    std::optional<double> gramsPerMl;
    std::optional<double> gramsPerPiece;
    std::string piece;  // what a piece is, in small letters; empty when not said
};

class FoodMeasures {
public:
    // Any bytes make a table: a line that is not "name TAB number TAB
    // number" gives what it has, a figure that is not a plain positive
    // decimal of a size a kitchen knows is not known, and of a name written
    // twice (in any capitals) the first line counts.
    static FoodMeasures Parse(std::string_view bytes);

    // The measures of the record named `tableName` (capitals do not count).
    const FoodMeasure* find(std::string_view tableName) const;
    std::size_t size() const { return m_byName.size(); }
    bool empty() const { return m_byName.empty(); }

private:
    std::unordered_map<std::string, FoodMeasure> m_byName;  // by the name in small letters
};

// "measures.txt" of the program folder; a folder without it has an empty
// table. A file that is there but cannot be read is a FileError naming it.
Result<FoodMeasures> ReadFoodMeasures(const fs::path& folder);

// The record of the nutrition table that an ingredient names (as
// kitchen::IngredientName gives it, Windows-1252): the name itself in any
// capitals; else the first name that starts with it, as the index window's
// find goes; else the same with its leading words dropped one by one
// ("unbleached all-purpose flour", "all-purpose flour", "flour"); else all
// that again with its last word in the singular ("eggs", "tomatoes",
// "berries" as "egg", "tomato", "berry"). None when nothing matches.
std::optional<std::size_t> MatchFood(const NutritionTable& table, std::string_view ingredient);

// The weight per millilitre of the foods the program folder's tables know,
// looked up by the ingredient a line names; a lookup that finds nothing
// (or a folder without the tables) gives none. The tables are read once,
// when the function is made.
kitchen::GramsPerMl FoodDensities(const fs::path& folder);

}  // namespace pottiva
