#pragma once

// The arithmetic a cook does in their head: a recipe for another number of
// servings, in metric or in US measures, with oven temperatures in both
// scales. Everything here rewrites only the amounts it reads; the rest of a
// line stays byte for byte, and a line without an amount is never touched.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/recipebook.h"
#include "kitchen/amount.h"

namespace pottiva::kitchen {

// Whether a quantity as written asks for a plural: "1", "3/4" and "0.5"
// take "cup", "1 1/2" and "2-3" take "cups".
bool Plural(std::string_view writtenQuantity);
// A unit word as written ("cup", "Tins", "burk") in the number a quantity
// asks for, keeping a capital first letter; a word that has no two numbers
// (an abbreviation) stays as it is.
std::string UnitWordFor(std::string_view written, bool plural, TextEncoding encoding = TextEncoding::Cp1252);

// A quantity as a cook writes it in `unit` (nullptr: a count): whole numbers
// where they are whole; spoons, cups and counts as the nearest fraction of
// 2, 3, 4 or 8 ("1 1/2", "3/4", "2 1/3"); grams, millilitres and the other
// metric measures as whole numbers or with one decimal, written with
// `decimalMark`. Never "0.3333". Empty for a value no kitchen measures
// (negative, not finite, beyond a billion).
std::string FormatQuantity(double value, const Unit* unit, char decimalMark = '.');
// The decimal mark to write a quantity in `unit` with: `given` (the one the
// line or the recipe shows), else a comma for the Swedish measures (dl, cl,
// hg), else a point.
char DecimalMarkFor(const Unit* unit, char given);
// Both ends of a range joined with "-", or the one quantity.
std::string FormatQuantity(const Quantity& q, const Unit* unit, char decimalMark = '.');

// What became of a line.
enum class LineChange {
    None,  // no amount: the line as it was
    Changed,  // the amount rewritten
    Unusable,  // an amount that cannot be computed with: left as written
};

struct LineResult {
    std::string text;
    LineChange change = LineChange::None;
};

// The line with its amount multiplied by `factor`, both ends of a range.
LineResult ScaleLine(std::string_view line, double factor, TextEncoding encoding = TextEncoding::Cp1252);

// What a volume of a food weighs, in grams per millilitre, when it is known
// (the nutrition side of the program knows foods; this part does not).
using GramsPerMl = std::function<std::optional<double>(std::string_view ingredient)>;

// The line in `target` measures: volumes into volumes and masses into masses
// of that system (US: teaspoons, tablespoons, cups, quarts; ounces and
// pounds. Metric: millilitres, decilitres, litres; grams and kilograms).
// With `density`, a metric view shows a volume of a food whose weight per
// millilitre is known in grams, as a baker weighs it. Counts and the
// measures of neither system stay as they are.
LineResult ConvertLine(std::string_view line, MeasureSystem target, const GramsPerMl& density = {},
                       TextEncoding encoding = TextEncoding::Cp1252);

// The line with each oven temperature of the other scale shown beside it:
// "350 °F" becomes "350 °F (175 °C)" in a metric view, "200 °C" becomes
// "200 °C (390 °F)" in a US view. Temperatures are rounded to 5 degrees, as
// ovens are set.
std::string WithOtherTemperatures(std::string_view line, MeasureSystem target,
                                  TextEncoding encoding = TextEncoding::Cp1252);

// The number of servings a recipe's servings field names (" 4 ", "4-6" gives
// the first, "6 portioner"), when it names one above zero.
std::optional<double> ServingsNumber(std::string_view servings);

// The lines a rewrite left as written because their amount could not be
// computed with, to say so.
struct RewriteReport {
    std::vector<std::string> unusable;
};

// The ingredient lines with every amount scaled, converted, or both.
struct LineRewrite {
    double factor = 1;
    std::optional<MeasureSystem> units;
    GramsPerMl density;
    // The mark for decimals a line does not show its own of ('\0': by the
    // unit); a recipe's lines are written with one mark.
    char decimalMark = '\0';
};
std::vector<std::string> RewriteLines(const std::vector<std::string>& lines, const LineRewrite& how,
                                      RewriteReport* report = nullptr, TextEncoding encoding = TextEncoding::Cp1252);

// The decimal mark a recipe's lines are written with: the one a quantity
// shows, else a comma where Swedish measures are used; '\0' when nothing
// tells.
char DecimalMarkOf(const std::vector<std::string>& ingredientLines);

// ---- A whole recipe ----

// The factor that takes the recipe to `serves` servings; none when its
// servings field names no number (then only a factor can scale it).
std::optional<double> FactorFor(const Recipe& recipe, double serves);

struct RecipeRewrite {
    double factor = 1;
    std::optional<MeasureSystem> units;
    GramsPerMl density;
};

// The recipe as a view shows it: the ingredient amounts rewritten, the
// servings field scaled when it names a number, and with `units` the other
// scale beside the method's oven temperatures. The record itself is not
// changed: what is shown is never written unless the user saves it.
Recipe RewriteRecipe(const Recipe& recipe, const RecipeRewrite& how, RewriteReport* report = nullptr);

}  // namespace pottiva::kitchen
