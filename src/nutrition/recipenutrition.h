#pragma once

// The nutrition of a recipe: the calorie calculator's ten totals, counted
// from the recipe's ingredient lines, for the whole recipe and a serving.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/recipebook.h"
#include "data/result.h"
#include "data/textfile.h"
#include "nutrition/calculator.h"
#include "nutrition/foodmeasures.h"
#include "nutrition/nutritiontable.h"

namespace pottiva {

// Why an ingredient line is not in the totals.
enum class NotCounted {
    NoAmount,  // the line names no amount ("salt and pepper")
    UnusableAmount,  // an amount that cannot be computed with ("1/0")
    NotInTable,  // the nutrition table knows no food of that name
    NoWeight,  // no weight is known for this measure of the food (a cup of it, a piece, a pinch)
};
// What the windows and the command line say of it.
std::string_view NotCountedText(NotCounted why);

struct UncountedLine {
    std::string line;  // the ingredient line as written
    NotCounted why;
};

struct RecipeCount {
    MealTotals whole{};
    // The servings counted with; none when the recipe names no number,
    // and then there is no total per serving.
    std::optional<double> servings;
    MealTotals perServing{};
    std::size_t counted = 0;  // lines in the totals
    std::vector<UncountedLine> uncounted;
};

// The totals of the recipe's ingredient lines, by the calculator's rules:
// each line whose food the table knows (MatchFood) and whose amount turns
// into grams is an entry of a meal of that many grams. A mass is in grams
// by its unit; a volume by the food's weight per millilitre; a count (no
// unit, "st", "each", "piece") by the food's piece weight, and a clove, a
// stick, a slice or a size of the food only where its piece is that. A serving
// is a meal of each line's grams divided by the servings. Lines with no
// amount that are empty or head a group ("For the sauce:", "---SAUCE---")
// are neither counted nor listed; every other line left out is listed with
// why.
RecipeCount CountRecipe(const Recipe& recipe, const NutritionTable& table, const FoodMeasures& measures);

// The recipe as it is at `serves` servings: its ingredient amounts and its
// servings field scaled. Refused when `serves` is not a number of servings
// above zero, or when the recipe names no number of servings to scale from.
Result<Recipe> RecipeForServings(const Recipe& recipe, double serves);

// The same with the tables of the program folder, at `serves` servings
// when given. A folder without the food measures counts masses only.
Result<RecipeCount> CountRecipe(const fs::path& folder, const Recipe& recipe,
                                std::optional<double> serves = std::nullopt);

}  // namespace pottiva
