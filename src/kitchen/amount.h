#pragma once

// The amount at the start of an ingredient line, read the way a cook reads
// it: "1 1/2 dl mjölk", "2-3 tbsp. butter", "one egg", "  1/2 c  Flour" (a
// Meal-Master column). Reading never changes a byte of the line; the
// positions it gives let a caller rewrite the quantity alone and keep the
// rest of the line as it was typed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pottiva::kitchen {

// What a unit measures. Only volumes and masses convert into each other's
// units; a piece, a can or a pinch is counted as it stands.
enum class Dimension { Volume, Mass, Count };

// The measures a unit belongs to: what "metric" and "US" views change.
enum class MeasureSystem { Metric, Us, Neutral };

struct Unit {
    std::string_view id;  // our own name of the unit: "dl", "tbsp", "cup", "g", "lb", "st", "pinch"...
    Dimension dimension;
    double base;  // millilitres of a volume, grams of a mass; 0 for a count
    MeasureSystem system;
    // Amounts of spoons, cups and counts read best as fractions of 2, 3, 4
    // or 8; grams and millilitres (and the other metric measures) as whole
    // numbers or with one decimal.
    bool fractions;
    std::string_view mealMasterCode;  // the two-letter code of the Meal-Master columns, "" when none
    std::string_view singular;  // how the unit is written after a quantity of 1 when we write it ourselves
    std::string_view plural;  // ... and after any other quantity
};

// The unit called `id` (an id of Unit), or nullptr.
const Unit* FindUnit(std::string_view id);
// The unit a word written after a quantity names ("Tbsp.", "cups", "msk",
// "c", "T"), or nullptr. Case does not count, except "T" (tablespoon)
// against "t" (teaspoon); a trailing "." may be part of `word`.
const Unit* UnitNamed(std::string_view word);

// How a line's bytes hold text: cookbooks, side files and exchange files are
// Windows-1252; the importers of other programs' files read UTF-8.
enum class TextEncoding { Cp1252, Utf8 };

// A quantity, or a range of two ("2-3", "2 to 3"), in its exact value.
struct Quantity {
    double low = 0;
    double high = 0;  // equals low for a single quantity
    bool range() const { return high != low; }
};

struct Amount {
    // Where the quantity's text stands ([begin, end)), after any blanks that
    // start the line; begin == end when the line has no amount.
    std::size_t begin = 0;
    std::size_t end = 0;
    // The value; none for a line without an amount ("salt and pepper").
    std::optional<Quantity> quantity;
    // False for an amount that reads as one but cannot be computed with
    // ("1/0", a number of more digits than any kitchen needs): it is left
    // as written, and whoever scales says so.
    bool usable = true;
    // The unit and where its word stands; nullptr (and unitBegin ==
    // unitEnd == end) when the quantity counts what follows ("2 eggs").
    const Unit* unit = nullptr;
    std::size_t unitBegin = 0;
    std::size_t unitEnd = 0;
    // The rest of the line (the ingredient and any note) starts here, after
    // the blanks that follow the amount.
    std::size_t restBegin = 0;
    // The decimal mark the quantity was written with, '\0' when none.
    char decimalMark = '\0';
    // The quantity was a word ("one", "två", "a", "half").
    bool word = false;

    bool has() const { return quantity.has_value(); }
};

Amount ReadAmount(std::string_view line, TextEncoding encoding = TextEncoding::Cp1252);

// The ingredient a line names: the text after its amount and unit (and a
// leading "of "), up to the first comma, semicolon or parenthesis, without
// blanks around it. "2 tbsp Butter, melted" gives "Butter"; "salt" gives
// "salt"; "1 burk krossade tomater" gives "krossade tomater".
std::string_view IngredientName(std::string_view line, TextEncoding encoding = TextEncoding::Cp1252);

}  // namespace pottiva::kitchen
