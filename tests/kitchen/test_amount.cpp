// What the amount at the start of an ingredient line reads as: the lines are
// the kinds a cookbook holds, typed in Swedish or English, imported from
// Meal-Master columns, and the look-alikes that hold no amount.

#include <gtest/gtest.h>

#include <string>

#include "kitchen/amount.h"

namespace pottiva::kitchen {
namespace {

// One row of the table below: an ingredient line and what reading it must give. A single number
// gives equal low and high, as "1 hg ost" gives 1 and 1, while a range such as "2 till 3 dl
// vatten" gives 2 and 3.
struct Reading {
    const char* line;
    // Any negative value marks a line that must hold no amount; the other fields of that row are
    // then never compared.
    double low;  // -1: no amount
    double high;
    const char* unit;  // unit id, "" for none
    // Compared with line.substr(a.restBegin), so it fixes where the amount and unit end: "1 burk
    // krossade tomater" must leave "krossade tomater", without the space after the unit.
    const char* rest;
};

class ReadsAmounts : public testing::TestWithParam<Reading> { };

TEST_P(ReadsAmounts, QuantityUnitAndRest)
{
    const Reading& r = GetParam();
    const std::string line = r.line;
    // Called without an encoding, as the table's lines are single bytes in Windows-1252; the UTF-8
    // test below passes TextEncoding::Utf8 instead.
    const Amount a = ReadAmount(line);
    if (r.low < 0) {
        EXPECT_FALSE(a.has()) << line;
        return;
    }
    // ASSERT, not EXPECT: the checks below dereference a.quantity, which must not be reached when
    // nothing was read.
    ASSERT_TRUE(a.has()) << line;
    EXPECT_NEAR(a.quantity->low, r.low, 1e-9) << line;
    EXPECT_NEAR(a.quantity->high, r.high, 1e-9) << line;
    // A line with no unit leaves a.unit empty, which compares as "", the table's mark for none.
    EXPECT_EQ(a.unit ? std::string(a.unit->id) : std::string(), r.unit) << line;
    EXPECT_EQ(line.substr(a.restBegin), r.rest) << line;
}

// Windows-1252 bytes: "\xBD" is ½, "\x96" an en dash, "\xE5" å, "\xF6" ö.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadsAmounts,
    testing::Values(
        // Swedish
        Reading{"2 dl mj\xF6lk", 2, 2, "dl", "mj\xF6lk"}, Reading{"0,5 tsk salt", 0.5, 0.5, "tsk", "salt"},
        Reading{"1 1/2 msk sm\xF6r", 1.5, 1.5, "msk", "sm\xF6r"},
        Reading{"1\xBD dl gr\xE4"
                "dde",
                1.5, 1.5, "dl",
                "gr\xE4"
                "dde"},
        Reading{"1 \xBD krm peppar", 1.5, 1.5, "krm", "peppar"},
        Reading{"1 burk krossade tomater", 1, 1, "burk", "krossade tomater"},
        Reading{"2 f\xF6rp. j\xE4st", 2, 2, "forp", "j\xE4st"}, Reading{"en nypa salt", 1, 1, "nypa", "salt"},
        Reading{"tv\xE5 \xE4gg", 2, 2, "", "\xE4gg"}, Reading{"3 st \xE4gg", 3, 3, "st", "\xE4gg"},
        Reading{"500g k\xF6ttf\xE4rs", 500, 500, "g", "k\xF6ttf\xE4rs"},
        Reading{"2 till 3 dl vatten", 2, 3, "dl", "vatten"}, Reading{"1 hg ost", 1, 1, "hg", "ost"},
        // English and US
        Reading{"1/2 cup sugar", 0.5, 0.5, "cup", "sugar"},
        Reading{"2 Tbsp. butter, melted", 2, 2, "tbsp", "butter, melted"}, Reading{"1 T oil", 1, 1, "tbsp", "oil"},
        Reading{"1 t salt", 1, 1, "tsp", "salt"}, Reading{"2-3 cloves garlic", 2, 3, "clove", "garlic"},
        Reading{"2 \x96 3 tablespoons water", 2, 3, "tbsp", "water"}, Reading{"2 to 3 pounds beef", 2, 3, "lb", "beef"},
        Reading{"8 fl oz cream", 8, 8, "floz", "cream"}, Reading{"8 fl. oz. cream", 8, 8, "floz", "cream"},
        Reading{"1 pint milk", 1, 1, "pint", "milk"}, Reading{"1 qt stock", 1, 1, "quart", "stock"},
        Reading{"one onion, chopped", 1, 1, "", "onion, chopped"}, Reading{"twelve eggs", 12, 12, "", "eggs"},
        Reading{"a pinch of salt", 1, 1, "pinch", "of salt"}, Reading{"half a cup milk", 0.5, 0.5, "cup", "milk"},
        Reading{"1 stick butter", 1, 1, "stick", "butter"},
        Reading{"2 cans (14 oz) tomatoes", 2, 2, "can", "(14 oz) tomatoes"},
        Reading{"3 large eggs", 3, 3, "", "large eggs"}, Reading{"1.5 kg potatoes", 1.5, 1.5, "kg", "potatoes"},
        Reading{"1 package yeast", 1, 1, "package", "yeast"}, Reading{"1 dash Tabasco", 1, 1, "dash", "Tabasco"},
        // Meal-Master columns and codes
        Reading{"  1 1/2 c  Flour", 1.5, 1.5, "cup", "Flour"},
        Reading{"1-1/2 ts Baking powder", 1.5, 1.5, "tsp", "Baking powder"},
        Reading{"4    Extra large eggs", 4, 4, "", "Extra large eggs"},
        Reading{"1/2 lb Kale, finely chopped", 0.5, 0.5, "lb", "Kale, finely chopped"},
        Reading{"1 pn Salt", 1, 1, "pinch", "Salt"}, Reading{"2 tb Butter", 2, 2, "tbsp", "Butter"},
        Reading{"1 ga Water", 1, 1, "gallon", "Water"}, Reading{"1 ea Lemon", 1, 1, "each", "Lemon"},
        Reading{"1 x Salt", 1, 1, "serving", "Salt"}, Reading{"2 lg Onions", 2, 2, "large", "Onions"},
        Reading{"1 ds Pepper", 1, 1, "dash", "Pepper"},
        // No amount, or only a look-alike
        Reading{"salt and pepper", -1, -1, "", ""}, Reading{"bunch spring onions", -1, -1, "", ""},
        Reading{"cut into 1 cm cubes", -1, -1, "", ""}, Reading{"1/4-inch slices", -1, -1, "", ""},
        Reading{"2 inch piece ginger", -1, -1, "", ""}, Reading{"1/2    -inch dice", -1, -1, "", ""},
        Reading{"2% milk", -1, -1, "", ""}, Reading{"3x4 cm sheet", -1, -1, "", ""},
        Reading{"a few leaves basil", -1, -1, "", ""}, Reading{"For the sauce:", -1, -1, "", ""},
        Reading{"", -1, -1, "", ""}, Reading{"Plus extra for dusting work", -1, -1, "", ""}));

// Only the low bound is checked here, so for the range case only its 2 is pinned; the last case is
// a number word whose letters take more than one byte.
TEST(ReadsAmounts, UnicodeFractionsInUtf8)
{
    struct Case {
        const char* line;
        double value;
        const char* rest;
    };
    // Literals are split after an escape because a hex escape keeps taking hex digits: without the
    // split, the escape before "3" would swallow the 3.
    for (const Case& c : {Case{"\xC2\xBD cup milk", 0.5, "milk"}, Case{"1\xE2\x85\x93 cups flour", 4.0 / 3, "flour"},
                          Case{"1 \xE2\x85\x9B tsp salt", 1.125, "salt"},
                          Case{"2\xE2\x80\x93"
                               "3 tbsp oil",
                               2, "oil"},
                          Case{"tv\xC3\xA5 \xC3\xA4gg", 2, "\xC3\xA4gg"}}) {
        const std::string line = c.line;
        const Amount a = ReadAmount(line, TextEncoding::Utf8);
        ASSERT_TRUE(a.has()) << line;
        EXPECT_NEAR(a.quantity->low, c.value, 1e-9) << line;
        EXPECT_EQ(line.substr(a.restBegin), c.rest) << line;
    }
}

// Each line is shaped like an amount no kitchen can use: a zero denominator, a 19-digit number,
// ten thousand digits, a zero denominator after a whole number. has() stays true, so the line is
// not taken as free text, while usable is false. Failures print only the first 30 characters,
// keeping the long line out of the log.
TEST(ReadsAmounts, AmountsNoKitchenHasAreReadButNotComputedWith)
{
    for (const std::string& line : {std::string("1/0 cup sugar"), std::string("9999999999999999999 kg flour"),
                                    std::string(10000, '7') + " g salt", std::string("1 1/0 tsp salt")}) {
        const Amount a = ReadAmount(line);
        EXPECT_TRUE(a.has()) << line.substr(0, 30);
        EXPECT_FALSE(a.usable) << line.substr(0, 30);
    }
}

// IngredientName keeps only the food: amount and unit go, as does a leading "of" and anything from
// a comma, semicolon or parenthesis on, while words such as "large" stay; an empty line gives an
// empty name.
TEST(IngredientName, TheFoodALineNames)
{
    struct Case {
        const char* line;
        const char* name;
    };
    for (const Case& c :
         {Case{"2 tbsp Butter, melted", "Butter"}, Case{"Sugar, granulated", "Sugar"}, Case{"salt", "salt"},
          Case{"1 burk krossade tomater", "krossade tomater"}, Case{"1 cup of flour (sifted)", "flour"},
          Case{"3 large eggs; beaten", "large eggs"}, Case{"  1/2 c  Chicken stock", "Chicken stock"}, Case{"", ""}}) {
        EXPECT_EQ(IngredientName(c.line), c.name) << c.line;
    }
}

}  // namespace
}  // namespace pottiva::kitchen
