/*
 * Checks how a recipe's ingredient lines are weighed and counted against the shipped nutrition
 * table. FoodMeasures parses the tab-separated measures bytes into grams per millilitre, grams per
 * piece and a piece word for each food. MatchFood maps an ingredient's wording to a table row.
 * CountRecipe turns each usable line into grams, counts it against the per-100 g values, and lists
 * the lines it could not count with a reason. The shipped files are parsed once into
 * function-local statics, so every test sees the same two tables.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "nutrition/foodmeasures.h"
#include "nutrition/recipenutrition.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

// Reads an asset file whole and in binary, so CR LF line ends reach the parsers unchanged; if the
// file cannot be opened the result is an empty string.
std::string ShippedFile(std::string_view name)
{
    std::ifstream in(std::filesystem::path(POTTIVA_ASSETS_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const NutritionTable& ShippedTable()
{
    // Parsed on first use and shared by every test in this file.
    static const NutritionTable table = ParseNutritionTable(ShippedFile(kNutritionFile));
    return table;
}

const FoodMeasures& ShippedMeasures()
{
    static const FoodMeasures measures = FoodMeasures::Parse(ShippedFile(kMeasuresFile));
    return measures;
}

}  // namespace

TEST(FoodMeasures, AnyBytesReadAsWhatTheyHold)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* name;
        std::optional<double> perMl, perPiece;
        const char* piece;
    };
    // Fields are split on tabs: name, grams per millilitre, grams per piece, piece word. An empty
    // field, a figure that is not a plain positive decimal, or one as large as those on the Star
    // line leaves that figure unset while the food is still listed. The odd-bytes string is given
    // an explicit length of 23 so its embedded NUL is kept.
    const Case cases[] = {
        {"a whole line", "Butter\t0.96\t113\tstick\r\n", "bUTTER", 0.96, 113, "stick"},
        {"bare LF, no last line end", "# c\nEgg\t\t50\tlarge", "Egg", std::nullopt, 50, "large"},
        {"a comment is no food", "#Egg\t1\t2\r\n", "#Egg", std::nullopt, std::nullopt, nullptr},
        {"name alone", "Salt", "salt", std::nullopt, std::nullopt, ""},
        {"figures that are no plain positive number", "Oil\t-1\t1e3\r\nLead\t0\t0,5\r\nAir\tinf\tnan\r\n", "Oil",
         std::nullopt, std::nullopt, ""},
        {"too heavy to be food", "Star\t31\t100001\r\n", "Star", std::nullopt, std::nullopt, ""},
        {"the first of a name twice counts", "Milk\t1.03\t\r\nMILK\t9\t9\r\n", "milk", 1.03, std::nullopt, ""},
        {"a long rest is no piece word", "Pie\t\t5\t" + std::string(200, 'x') + "\r\n", "Pie", std::nullopt, 5, ""},
        {"odd bytes", std::string("\0\t\xFF\t\x80\r\r\n\t\t\t\n\xE4gg\t1.5\t2\t\xC4", 23), "\xC4GG", 1.5, 2, "\xE4"},
        {"nothing", "", "x", std::nullopt, std::nullopt, nullptr},
    };
    // The looked-up names differ in case from the file, so find ignores case; of two lines for the
    // same food the first one wins.
    for (const Case& c : cases) {
        const FoodMeasures m = FoodMeasures::Parse(c.bytes);
        const FoodMeasure* found = m.find(c.name);
        // A piece word of nullptr marks a case where no food may be found at all.
        if (c.piece == nullptr) {
            EXPECT_EQ(found, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.what;
        // Optionals are compared, so an unset figure must stay unset rather than read as 0.
        EXPECT_EQ(found->gramsPerMl, c.perMl) << c.what;
        EXPECT_EQ(found->gramsPerPiece, c.perPiece) << c.what;
        EXPECT_EQ(found->piece, c.piece) << c.what;
    }
}

TEST(FoodMeasures, TheShippedTableHasALineForEveryFoodOfTheNutritionTable)
{
    // One measures line per food, and every table name has one.
    EXPECT_EQ(ShippedMeasures().size(), ShippedTable().size());
    for (const NutritionRecord& r : ShippedTable())
        EXPECT_NE(ShippedMeasures().find(r.name), nullptr) << r.name;
}

TEST(MatchFood, IngredientNamesFindTheirRecord)
{
    struct Case {
        const char* ingredient;
        const char* record;  // nullptr: none
    };
    // Matching gets past surrounding blanks, leading words such as "large", "ripe" or
    // "Unbleached", and plural endings. A name equal to the whole ingredient is preferred over a
    // longer name that only starts with it.
    const Case cases[] = {
        {"Butter", "Butter, salted"},
        {"buttermilk", "Buttermilk"},  // a whole name before a start
        {"  Olive oil ", "Olive oil"},
        {"all-purpose flour", "Flour, wheat, all-purpose"},
        {"Unbleached all-purpose flour", "Flour, wheat, all-purpose"},
        {"large eggs", "Eggs, whole, raw"},
        {"egg", "Eggs, whole, raw"},
        {"ripe tomatoes", "Tomatoes, raw"},
        {"fresh blueberries", "Blueberries, raw"},
        {"cherry tomatoes", "Tomatoes, raw"},
        {"mj\xF6lk", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"zzz qqq", nullptr},
    };
    for (const Case& c : cases) {
        const auto row = MatchFood(ShippedTable(), c.ingredient);
        if (c.record == nullptr) {
            // The streamed message is built only when the check fails, that is when row holds a
            // value, so *row is read only then.
            EXPECT_FALSE(row.has_value()) << c.ingredient << " found " << ShippedTable()[*row].name;
        } else {
            ASSERT_TRUE(row.has_value()) << c.ingredient;
            EXPECT_EQ(ShippedTable()[*row].name, c.record) << c.ingredient;
        }
    }
    // The singular only when nothing else matches.
    const NutritionTable small = ParseNutritionTable("Berry\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n"
                                                     "Tomato\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
    // "wild berries" reaches Berry, which needs the singular, and "tomatoes" reaches Tomato the
    // same way.
    EXPECT_EQ(MatchFood(small, "wild berries"), std::optional<std::size_t>(0));
    EXPECT_EQ(MatchFood(small, "tomatoes"), std::optional<std::size_t>(1));
}

TEST(FoodDensities, WeighAMillilitreOfWhatTheFolderKnows)
{
    test::TempFolder pf;
    pf.write(std::string(kNutritionFile), ShippedFile(kNutritionFile));
    // Without the measures the program works as before: no densities.
    EXPECT_EQ(FoodDensities(pf.path())("flour"), std::nullopt);
    pf.write(std::string(kMeasuresFile), ShippedFile(kMeasuresFile));
    const auto density = FoodDensities(pf.path());
    // Exact equality: the density must be the measures figure itself, with no arithmetic in
    // between.
    EXPECT_EQ(density("all-purpose flour"), 0.5283);
    EXPECT_EQ(density("Butter"), 0.9595);
    EXPECT_EQ(density("mj\xF6lk"), std::nullopt);
    EXPECT_EQ(density("Neufchatel cheese"), std::nullopt);  // no volume measure in SR24
    EXPECT_EQ(FoodDensities(pf / "missing")("flour"), std::nullopt);
}

// Each line counted as the calorie calculator counts an entry: grams ÷ 100 ×
// the value per 100 g of the shipped table, rounded on its own. Grams:
//   1 dl flour    100 ml × 0.5283 g/ml = 52.83 → 52.8 g
//   3 large eggs  3 × 50 g (a large egg)   = 150 g
//   2 dl milk     200 ml × 1.0313 g/ml = 206.26 → 206.3 g
//   50 g butter                           = 50 g
// kcal: flour 52.8 × 3.64 = 192.192 → 192; eggs 150 × 1.43 = 214.5 → 214;
// milk 206.3 × 0.61 = 125.843 → 126; butter 50 × 7.17 = 358.5 → 358: 890.
// fat: 0.51744 → 1; 14.265 → 14; 6.70475 → 7; 40.555 → 41: 63.
// kJ: 804.144 → 804; 897; 526.065 → 526; 1500: 3727.
// A serving of 2 eats 26.4 g flour, 75 g eggs, 103.1 g milk, 25 g butter:
// kcal 96.096 → 96; 107.25 → 107; 62.891 → 63; 179.25 → 179: 445.
TEST(CountRecipe, SumsTheCountedLinesAndListsTheRest)
{
    const Recipe pancakes{"Pancakes",
                          "2",
                          "20",
                          {"For the batter:", "1 dl flour", "3 large eggs", "2 dl milk", "50 g Butter, melted", "",
                           "1 pinch salt", "salt and pepper", "1 slice lemon", "2 dl mj\xF6lk", "1/0 dl milk"},
                          {"Mix."},
                          "Dessert"};
    const RecipeCount count = CountRecipe(pancakes, ShippedTable(), ShippedMeasures());
    // Only flour, eggs, milk and butter count. The heading line and the blank line are neither
    // counted nor listed as uncounted.
    EXPECT_EQ(count.counted, 4u);
    EXPECT_EQ(count.whole, (MealTotals{3727, 890, 310, 30, 63, 51, 337, 5, 0, 0}));
    EXPECT_EQ(count.servings, 2.0);
    // Each line's grams are halved and rounded on their own before summing, so kcal is 445 and kJ
    // 1863, not halves of the whole-recipe totals.
    EXPECT_EQ(count.perServing, (MealTotals{1863, 445, 155, 15, 30, 26, 169, 2, 0, 0}));
    const std::vector<std::pair<std::string, NotCounted>> expected = {
        {"1 pinch salt", NotCounted::NoWeight},    {"salt and pepper", NotCounted::NoAmount},
        {"1 slice lemon", NotCounted::NoWeight},  // a lemon's piece is the whole fruit
        {"2 dl mj\xF6lk", NotCounted::NotInTable}, {"1/0 dl milk", NotCounted::UnusableAmount},
    };
    std::vector<std::pair<std::string, NotCounted>> got;
    for (const UncountedLine& u : count.uncounted)
        got.emplace_back(u.line, u.why);
    // Uncounted lines keep recipe order, each with its reason.
    EXPECT_EQ(got, expected);

    // A range counts its middle; a recipe that names no servings has no total per serving.
    const RecipeCount range =
        CountRecipe(Recipe{"Eggs", "", "", {"2-4 eggs"}, {}, ""}, ShippedTable(), ShippedMeasures());
    // "2-4" is counted as its middle, 3.
    EXPECT_EQ(range.whole[kEnergyKcal], 214);  // 3 × 50 g × 1.43 = 214.5 → 214
    // An empty servings field gives no serving count.
    EXPECT_FALSE(range.servings.has_value());
}

TEST(CountRecipe, TheFolderCountsAtTheServingsAskedFor)
{
    test::TempFolder pf;
    pf.write(std::string(kNutritionFile), ShippedFile(kNutritionFile));
    const Recipe eggs{"Eggs", "2", "", {"4 eggs", "1 dl milk"}, {}, ""};
    // Without "measures.txt" only masses count.
    auto bare = CountRecipe(pf.path(), eggs);
    ASSERT_TRUE(bare.ok());
    EXPECT_EQ(bare->counted, 0u);
    EXPECT_EQ(bare->uncounted.size(), 2u);

    pf.write(std::string(kMeasuresFile), ShippedFile(kMeasuresFile));
    // The recipe serves 2 and 4 servings are asked for, so every amount is doubled before
    // counting.
    auto four = CountRecipe(pf.path(), eggs, 4.0);
    ASSERT_TRUE(four.ok());
    // Scaled to 8 eggs and 2 dl milk: 400 g × 1.43 = 572; 206.3 g × 0.61 = 125.843 → 126.
    EXPECT_EQ(four->whole[kEnergyKcal], 572 + 126);
    EXPECT_EQ(four->servings, 4.0);
    // A serving: 100 g × 1.43 = 143; 51.6 g × 0.61 = 31.476 → 31.
    EXPECT_EQ(four->perServing[kEnergyKcal], 143 + 31);

    // Zero servings are refused, and so is scaling a recipe whose servings field is not a number.
    EXPECT_EQ(CountRecipe(pf.path(), eggs, 0.0).error().code, ErrorCode::Refused);
    EXPECT_EQ(CountRecipe(pf.path(), Recipe{"X", "some", "", {"1 egg"}, {}, ""}, 2.0).error().code, ErrorCode::Refused);
}
