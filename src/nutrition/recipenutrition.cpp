#include "nutrition/recipenutrition.h"

#include <cmath>
#include <limits>

#include "kitchen/amount.h"
#include "kitchen/arithmetic.h"

namespace pottiva {

namespace {

// More grams than any kitchen weighs: an amount beyond is not counted.
constexpr double kMostGrams = 1e12;

// Units that count pieces of any kind.
constexpr std::string_view kPieceUnits[] = {"st", "each", "piece"};
// Units that name a kind of piece: they count by the piece weight only
// where the food's piece is that kind (garlic's clove, butter's stick, a
// slice of bread, a large egg); a slice of lemon is not a lemon.
constexpr std::string_view kKindUnits[] = {"clove", "stick", "slice", "small", "medium", "large"};

bool IsLineBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view TrimmedLine(std::string_view s)
{
    while (!s.empty() && IsLineBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsLineBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// An empty line, or one that heads a group of ingredients: "For the
// sauce:", and the Meal-Master way, "-----SAUCE-----" or "== Filling ==".
bool IsHeadingOrEmpty(std::string_view line)
{
    const std::string_view t = TrimmedLine(line);
    if (t.empty() || t.back() == ':')
        return true;
    auto rule = [](char c) { return c == '-' || c == '='; };
    return t.size() >= 4 && rule(t[0]) && rule(t[1]) && rule(t[t.size() - 1]) && rule(t[t.size() - 2]);
}

bool CountsPieces(const kitchen::Unit* unit, const FoodMeasure& m)
{
    if (!m.gramsPerPiece)
        return false;
    if (unit == nullptr)
        return true;
    if (unit->dimension != kitchen::Dimension::Count)
        return false;
    for (std::string_view id : kPieceUnits) {
        if (unit->id == id)
            return true;
    }
    for (std::string_view id : kKindUnits) {
        if (unit->id == id)
            return m.piece == id;
    }
    return false;
}

// Grams as the calculator takes an amount: a decimal, here to a tenth of a
// gram, finer than a kitchen scale weighs.
Decimal GramsDecimal(double grams)
{
    return Decimal{static_cast<std::uint64_t>(std::llround(grams * 10)), 1};
}

void AddLine(MealTotals& totals, const NutritionRecord& record, double grams)
{
    const Decimal g = GramsDecimal(grams);
    for (std::size_t v = 0; v < kNutritionValueCount; ++v) {
        const long long share = Contribution(g, record.number(v));
        // Shares are capped at the largest total, and so is their sum.
        totals[v] = totals[v] > std::numeric_limits<long long>::max() - share ? std::numeric_limits<long long>::max()
                                                                              : totals[v] + share;
    }
}

}  // namespace

std::string_view NotCountedText(NotCounted why)
{
    switch (why) {
    case NotCounted::NoAmount: return "no amount";
    case NotCounted::UnusableAmount: return "an amount that cannot be counted";
    case NotCounted::NotInTable: return "food not in the nutrition table";
    case NotCounted::NoWeight: return "no weight for this measure";
    }
    return {};
}

namespace {

RecipeCount Count(const Recipe& recipe, const NutritionTable& table, const FoodMeasures& measures,
                  std::optional<double> servings)
{
    RecipeCount out;
    out.servings = servings;
    struct Counted {
        const NutritionRecord* record;
        double grams;
    };
    std::vector<Counted> counted;
    for (const std::string& line : recipe.ingredients) {
        const kitchen::Amount amount = kitchen::ReadAmount(line);
        auto leave = [&](NotCounted why) { out.uncounted.push_back({line, why}); };
        if (!amount.has()) {
            if (!IsHeadingOrEmpty(line))
                leave(NotCounted::NoAmount);
            continue;
        }
        if (!amount.usable) {
            leave(NotCounted::UnusableAmount);
            continue;
        }
        const auto row = MatchFood(table, kitchen::IngredientName(line));
        if (!row) {
            leave(NotCounted::NotInTable);
            continue;
        }
        const NutritionRecord& record = table[*row];
        // A range ("2-3 eggs") counts its middle.
        const double quantity = (amount.quantity->low + amount.quantity->high) / 2;
        const FoodMeasure* m = measures.find(record.name);
        std::optional<double> grams;
        if (amount.unit != nullptr && amount.unit->dimension == kitchen::Dimension::Mass)
            grams = quantity * amount.unit->base;
        else if (amount.unit != nullptr && amount.unit->dimension == kitchen::Dimension::Volume && m != nullptr
                 && m->gramsPerMl)
            grams = quantity * amount.unit->base * *m->gramsPerMl;
        else if (m != nullptr && CountsPieces(amount.unit, *m))
            grams = quantity * *m->gramsPerPiece;
        if (!grams) {
            leave(NotCounted::NoWeight);
            continue;
        }
        if (!std::isfinite(*grams) || *grams < 0 || *grams > kMostGrams) {
            leave(NotCounted::UnusableAmount);
            continue;
        }
        counted.push_back({&record, *grams});
    }
    out.counted = counted.size();
    for (const Counted& c : counted) {
        AddLine(out.whole, *c.record, c.grams);
        if (out.servings)
            AddLine(out.perServing, *c.record, c.grams / *out.servings);
    }
    return out;
}

}  // namespace

RecipeCount CountRecipe(const Recipe& recipe, const NutritionTable& table, const FoodMeasures& measures)
{
    return Count(recipe, table, measures, kitchen::ServingsNumber(recipe.servings));
}

Result<Recipe> RecipeForServings(const Recipe& recipe, double serves)
{
    if (!std::isfinite(serves) || serves <= 0)
        return Refused("The number of servings must be a number above 0.");
    const auto factor = kitchen::FactorFor(recipe, serves);
    if (!factor)
        return Refused("The recipe names no number of servings to scale from.");
    Recipe scaled = kitchen::RewriteRecipe(recipe, kitchen::RecipeRewrite{*factor, std::nullopt, {}});
    return scaled;
}

Result<RecipeCount> CountRecipe(const fs::path& folder, const Recipe& recipe, std::optional<double> serves)
{
    auto table = ReadNutritionTable(folder);
    if (!table)
        return table.error();
    auto measures = ReadFoodMeasures(folder);
    if (!measures)
        return measures.error();
    if (!serves)
        return CountRecipe(recipe, *table, *measures);
    auto scaled = RecipeForServings(recipe, *serves);
    if (!scaled)
        return scaled.error();
    // Per serving of the number asked for, whatever the scaled servings
    // field reads as.
    return Count(*scaled, *table, *measures, *serves);
}

}  // namespace pottiva
