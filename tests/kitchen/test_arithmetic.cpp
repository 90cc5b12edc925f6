// The arithmetic a cook does: scaled lines as a cook writes them, the other
// measures, oven temperatures in both scales, a whole recipe for another
// number of servings.

#include <gtest/gtest.h>

#include <string>

#include "kitchen/arithmetic.h"

namespace pottiva::kitchen {
namespace {

// One row for ScalesLines: a line, the factor it is multiplied by, and the whole text expected
// back.
struct Scaled {
    const char* line;
    double factor;
    const char* expected;
};

class ScalesLines : public testing::TestWithParam<Scaled> { };

TEST_P(ScalesLines, AsACookWritesThem)
{
    const Scaled& s = GetParam();
    const LineResult r = ScaleLine(s.line, s.factor);
    EXPECT_EQ(r.text, s.expected) << s.line << " x" << s.factor;
}

// The expected texts keep the line's own writing: a comma stays a comma ("4,5 dl"), column spacing
// stays, and units turn plural or singular to fit ("pinches", "burk"). For example 0.75 l times
// 1.5 is 1.125, shown as 1.1; 100 g divided by 3 is 33.3, shown as 33; 1/4 tsp divided by 3 is
// 1/12, shown as 1/8.
INSTANTIATE_TEST_SUITE_P(
    Factors, ScalesLines,
    testing::Values(
        // x2
        Scaled{"1 1/2 cups flour", 2, "3 cups flour"}, Scaled{"1 cup milk", 2, "2 cups milk"},
        Scaled{"2-3 cloves garlic", 2, "4-6 cloves garlic"}, Scaled{"2 dl mj\xF6lk", 2, "4 dl mj\xF6lk"},
        Scaled{"a pinch of salt", 2, "2 pinches of salt"}, Scaled{"100g butter", 2, "200g butter"},
        Scaled{"  1/2 c  Chicken stock", 2, "  1 c  Chicken stock"},
        // x1.5
        Scaled{"3 dl mj\xF6lk", 1.5, "4,5 dl mj\xF6lk"}, Scaled{"1 tsp salt", 1.5, "1 1/2 tsp salt"},
        Scaled{"3 eggs", 1.5, "4 1/2 eggs"}, Scaled{"250 g sm\xF6r", 1.5, "375 g sm\xF6r"},
        Scaled{"0.75 l stock", 1.5, "1.1 l stock"}, Scaled{"1 1/2 lb beef", 1.5, "2 1/4 lb beef"},
        // x0.5
        Scaled{"1 cup sugar", 0.5, "1/2 cup sugar"}, Scaled{"2 cups sugar", 0.5, "1 cup sugar"},
        Scaled{"3 eggs", 0.5, "1 1/2 eggs"}, Scaled{"1 tbsp oil", 0.5, "1/2 tbsp oil"},
        Scaled{"5 g yeast", 0.5, "2.5 g yeast"}, Scaled{"1 burk tomater", 0.5, "1/2 burk tomater"},
        Scaled{"2 burkar tomater", 0.5, "1 burk tomater"},
        // x1/3
        Scaled{"1 cup cream", 1.0 / 3, "1/3 cup cream"}, Scaled{"2 cups cream", 1.0 / 3, "2/3 cup cream"},
        Scaled{"7 cups water", 1.0 / 3, "2 1/3 cups water"}, Scaled{"100 g ost", 1.0 / 3, "33 g ost"},
        Scaled{"1 dl gr\xE4"
               "dde",
               1.0 / 3,
               "0,3 dl gr\xE4"
               "dde"},
        Scaled{"1 tsp salt", 1.0 / 3, "1/3 tsp salt"}, Scaled{"1/4 tsp pepper", 1.0 / 3, "1/8 tsp pepper"},
        // Never touched
        Scaled{"salt and pepper", 2, "salt and pepper"}, Scaled{"cut into 1 cm cubes", 2, "cut into 1 cm cubes"},
        Scaled{"For the sauce:", 3, "For the sauce:"}));

// The first two lines are unusable as read; the nine-digit one would reach about 1e12 at this
// factor. Each comes back exactly as written, marked Unusable rather than Changed.
TEST(ScalesLines, AnAmountThatCannotBeComputedWithIsLeftAsWritten)
{
    for (const char* line : {"1/0 cup sugar", "9999999999999999999 kg flour", "999999999 kg flour"}) {
        const LineResult r = ScaleLine(line, 1000);
        EXPECT_EQ(r.change, LineChange::Unusable) << line;
        EXPECT_EQ(r.text, line);
    }
    // A line with no amount reports None, not Unusable, so plain text never counts as a line left
    // unscaled.
    EXPECT_EQ(ScaleLine("salt", 2).change, LineChange::None);
    EXPECT_EQ(ScaleLine("1 tsp salt", 2).change, LineChange::Changed);
}

// The unit chooses the form: for a cup, and for no unit, the nearest kitchen fraction; for grams,
// decimals.
TEST(FormatsQuantities, NeverLongDecimals)
{
    const Unit* cup = FindUnit("cup");
    const Unit* g = FindUnit("g");
    EXPECT_EQ(FormatQuantity(1.125, cup), "1 1/8");
    EXPECT_EQ(FormatQuantity(0.3333333, cup), "1/3");
    EXPECT_EQ(FormatQuantity(2.98, nullptr), "3");
    // A small amount with no unit never rounds to nothing: 0.01 shows as the smallest fraction
    // here, 1/8.
    EXPECT_EQ(FormatQuantity(0.01, nullptr), "1/8");
    // In grams 1.125 keeps one decimal, 333.333 none, while 0.04 keeps the two digits it needs.
    EXPECT_EQ(FormatQuantity(1.125, g), "1.1");
    EXPECT_EQ(FormatQuantity(333.333, g), "333");
    EXPECT_EQ(FormatQuantity(0.04, g), "0.04");
    EXPECT_EQ(FormatQuantity(1.5, FindUnit("dl"), ','), "1,5");
    // A range formats each end and joins them with a hyphen; a value too large to write, as on the
    // next line, gives an empty string.
    EXPECT_EQ(FormatQuantity(Quantity{1.5, 2}, cup), "1 1/2-2");
    EXPECT_EQ(FormatQuantity(2e9, g), "");
}

// One conversion row: a line, the measure system to convert into, and the expected text.
struct Converted {
    const char* line;
    MeasureSystem target;
    const char* expected;
};

class ConvertsLines : public testing::TestWithParam<Converted> { };

TEST_P(ConvertsLines, IntoTheOtherMeasures)
{
    const Converted& c = GetParam();
    EXPECT_EQ(ConvertLine(c.line, c.target).text, c.expected) << c.line;
}

constexpr auto kMetric = MeasureSystem::Metric;
constexpr auto kUs = MeasureSystem::Us;

// Every metric amount expected here is a multiple of 5: 1 cup, about 236.6 ml, shows as 235, and 2
// lb, about 907 g, as 905. Larger amounts move to the bigger unit, as 6 cups to 1.4 l. Lines
// already in the target system, counts and cans come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Units, ConvertsLines,
    testing::Values(
        Converted{"1 cup milk", kMetric, "235 ml milk"}, Converted{"1/2 cup milk", kMetric, "120 ml milk"},
        Converted{"1 tsp salt", kMetric, "5 ml salt"}, Converted{"3 tbsp oil", kMetric, "45 ml oil"},
        Converted{"2 tbsp oil", kMetric, "30 ml oil"}, Converted{"6 cups water", kMetric, "1.4 l water"},
        Converted{"8 oz cheese", kMetric, "225 g cheese"}, Converted{"2 lb potatoes", kMetric, "905 g potatoes"},
        Converted{"3 lb potatoes", kMetric, "1.4 kg potatoes"},
        Converted{"2-3 cups stock", kMetric, "475-710 ml stock"}, Converted{"2 dl mj\xF6lk", kMetric, "2 dl mj\xF6lk"},
        Converted{"2 dl mj\xF6lk", kUs, "7/8 cup mj\xF6lk"}, Converted{"1 l stock", kUs, "4 1/4 cups stock"},
        Converted{"2 1/2 dl vetemj\xF6l", kUs, "1 cup vetemj\xF6l"}, Converted{"1 msk sm\xF6r", kUs, "1 tbsp sm\xF6r"},
        Converted{"2 tsk salt", kUs, "2 tsp salt"}, Converted{"1 krm peppar", kUs, "1/4 tsp peppar"},
        Converted{"100 g sugar", kUs, "3 1/2 oz sugar"}, Converted{"500 g beef", kUs, "1 1/8 lb beef"},
        Converted{"1 cup milk", kUs, "1 cup milk"}, Converted{"2 eggs", kUs, "2 eggs"},
        Converted{"1 can tomatoes", kMetric, "1 can tomatoes"}, Converted{"salt", kMetric, "salt"}));

TEST(ConvertsLines, AVolumeOfAFoodOfKnownWeightShowsInGrams)
{
    // Grams per millilitre for a food, or nullopt when its weight is unknown. It matches only
    // "flour", so the conversion must pass the food's name without ", sifted".
    const GramsPerMl density = [](std::string_view food) -> std::optional<double> {
        if (food == "flour")
            return 0.53;
        return std::nullopt;
    };
    // 2 cups are about 473 ml; times 0.53 that is about 251 g, shown as 250 g, and the rest of the
    // line is kept; milk, with no density, stays a volume.
    EXPECT_EQ(ConvertLine("2 cups flour, sifted", kMetric, density).text, "250 g flour, sifted");
    EXPECT_EQ(ConvertLine("2 cups milk", kMetric, density).text, "475 ml milk");
    // Nobody weighs a teaspoon.
    EXPECT_EQ(ConvertLine("1 tbsp flour", kMetric, density).text, "15 ml flour");
}

// The other scale goes in parentheses right after the temperature, and the written one is kept:
// 350 °F is about 176.7 °C, shown as 175. An unmarked temperature is read here as the scale that
// is not the target, so 375 degrees gives 190 °C and 225 grader gives 435 °F.
TEST(Temperatures, TheOtherScaleBeside)
{
    struct Case {
        const char* line;
        MeasureSystem target;
        const char* expected;
    };
    for (const Case& c : {
             // Each literal breaks after the degree escape because "F" and "C" are hex digits and
             // would join it.
             Case{"Bake at 350 \xB0"
                  "F for 1 hour.",
                  kMetric,
                  "Bake at 350 \xB0"
                  "F (175 \xB0"
                  "C) for 1 hour."},
             Case{"Heat the oven to 200 \xB0"
                  "C.",
                  kUs,
                  "Heat the oven to 200 \xB0"
                  "C (390 \xB0"
                  "F)."},
             Case{"Bake at 350F.", kMetric,
                  "Bake at 350F (175 \xB0"
                  "C)."},
             Case{"Bake at 350 degrees F.", kMetric,
                  "Bake at 350 degrees F (175 \xB0"
                  "C)."},
             Case{"Bake at 375 degrees until golden.", kMetric,
                  "Bake at 375 degrees (190 \xB0"
                  "C) until golden."},
             Case{"Ugn 225 grader.", kUs,
                  "Ugn 225 grader (435 \xB0"
                  "F)."},
             Case{"Bake at 350-375 \xB0"
                  "F.",
                  kMetric,
                  "Bake at 350-375 \xB0"
                  "F (175-190 \xB0"
                  "C)."},
             Case{"Bake at 350 \xB0"
                  "F (180 \xB0"
                  "C).",
                  kMetric,
                  "Bake at 350 \xB0"
                  "F (180 \xB0"
                  "C)."},
             Case{"Add 2 C milk.", kUs, "Add 2 C milk."},
             Case{"Heat the oven to 200 \xB0"
                  "C.",
                  kMetric,
                  "Heat the oven to 200 \xB0"
                  "C."},
             Case{"Simmer for 20 minutes.", kMetric, "Simmer for 20 minutes."},
         }) {
        // Nothing is added when the other scale is already given, when "2 C milk" names an amount
        // rather than heat, or when the temperature is already in the target scale.
        EXPECT_EQ(WithOtherTemperatures(c.line, c.target), c.expected) << c.line;
    }
}

TEST(Servings, TheNumberAServingsFieldNames)
{
    // The first whole number counts: spaces and trailing words are dropped, a range gives its low
    // end, and empty text, zero or no number give no count.
    EXPECT_EQ(ServingsNumber(" 4 "), 4);
    EXPECT_EQ(ServingsNumber("4-6"), 4);
    EXPECT_EQ(ServingsNumber("6 portioner"), 6);
    EXPECT_EQ(ServingsNumber(""), std::nullopt);
    EXPECT_EQ(ServingsNumber("0"), std::nullopt);
    EXPECT_EQ(ServingsNumber("many"), std::nullopt);
}

TEST(WholeRecipe, ForAnotherNumberOfServings)
{
    Recipe r;
    r.name = "Pannkakor";
    r.servings = "4";
    r.time = "30";
    r.ingredients = {"3 dl vetemj\xF6l", "6 dl mj\xF6lk", "3 \xE4gg", "1/2 tsk salt", "sm\xF6r att steka i", ""};
    r.method = {"Vispa ihop.", "Stek i 200 \xB0"
                               "C het panna."};
    r.type = "Vardag";

    const auto factor = FactorFor(r, 6);
    ASSERT_TRUE(factor);
    RewriteReport report;
    // From 4 servings to 6 the factor is 1.5: 3 dl becomes 4,5 dl, 3 eggs 4 1/2 and 1/2 tsk 3/4,
    // while the line without an amount and the empty line pass unchanged.
    const Recipe shown = RewriteRecipe(r, {*factor, std::nullopt, {}}, &report);
    EXPECT_EQ(shown.servings, "6");
    EXPECT_EQ(shown.ingredients, (std::vector<std::string>{"4,5 dl vetemj\xF6l", "9 dl mj\xF6lk", "4 1/2 \xE4gg",
                                                           "3/4 tsk salt", "sm\xF6r att steka i", ""}));
    // With no target system the method is copied as it stands, oven temperature included.
    EXPECT_EQ(shown.method, r.method);
    EXPECT_TRUE(report.unusable.empty());

    // In US measures the oven gets its Fahrenheit too; the record is untouched.
    const Recipe us = RewriteRecipe(r, {1, kUs, {}}, &report);
    // Factor 1 leaves servings as they are; 3 dl is about 1.27 cups and shows as 1 1/4.
    EXPECT_EQ(us.servings, "4");
    EXPECT_EQ(us.ingredients[0], "1 1/4 cups vetemj\xF6l");
    EXPECT_EQ(us.method[1], "Stek i 200 \xB0"
                            "C (390 \xB0"
                            "F) het panna.");
    // RewriteRecipe returns a new recipe; r still holds its own lines.
    EXPECT_EQ(r.ingredients[0], "3 dl vetemj\xF6l");

    // No number of servings: no factor for a number of servings.
    r.servings = "";
    EXPECT_FALSE(FactorFor(r, 6));
    // A factor given directly still scales the lines, 6 dl by 2 to 12 dl, while the empty servings
    // field stays empty; the report pointer may be left out.
    const Recipe doubled = RewriteRecipe(r, {2, std::nullopt, {}});
    EXPECT_EQ(doubled.servings, "");
    EXPECT_EQ(doubled.ingredients[1], "12 dl mj\xF6lk");
}

TEST(WholeRecipe, NamesTheLinesItCouldNotScale)
{
    Recipe r;
    r.servings = "2";
    r.ingredients = {"1/0 cup sugar", "1 cup milk"};
    RewriteReport report;
    const Recipe shown = RewriteRecipe(r, {2, std::nullopt, {}}, &report);
    // The unusable line stays as written while the next one scales, and report.unusable holds that
    // line's text as it stood.
    EXPECT_EQ(shown.ingredients, (std::vector<std::string>{"1/0 cup sugar", "2 cups milk"}));
    EXPECT_EQ(report.unusable, std::vector<std::string>{"1/0 cup sugar"});
}

}  // namespace
}  // namespace pottiva::kitchen
