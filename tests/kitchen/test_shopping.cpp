// One shopping list for several recipes: what adds up, what stands side by
// side, what is left out, and in which order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitchen/shopping.h"

namespace pottiva::kitchen {
namespace {

// Wraps the lines as a recipe for four named "R". factor is the scale the recipe is merged at, so
// 1.5 counts it one and a half times.
ListedRecipe Listed(std::vector<std::string> lines, double factor = 1)
{
    ListedRecipe r;
    r.recipe.name = "R";
    r.recipe.servings = "4";
    r.recipe.ingredients = std::move(lines);
    r.factor = factor;
    return r;
}

std::vector<std::string> Texts(const ShoppingList& list)
{
    std::vector<std::string> out;
    for (const auto& l : list.lines)
        out.push_back(l.text);
    return out;
}

struct Merge {
    const char* what;
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::vector<std::string> expected;
};

class MergesLines : public testing::TestWithParam<Merge> { };

TEST_P(MergesLines, IntoOneList)
{
    const Merge& m = GetParam();
    // The vocabulary is empty here, so the order of the merged lines comes from the alphabet
    // alone.
    const ShoppingList list = MergeShopping({Listed(m.first), Listed(m.second)}, {});
    EXPECT_EQ(Texts(list), m.expected) << m.what;
}

// Worked sums in the table: 1 cup and 4 tbsp make 1 1/4 cups, as four tablespoons are a quarter
// cup. 2 tsk and 1 tsk make three teaspoons, shown as 1 msk. A range adds to both ends, so 2-3 and
// 1 give 3-4. A volume and a weight, or a can and a bare count, stay on separate lines.
INSTANTIATE_TEST_SUITE_P(
    Table, MergesLines,
    testing::Values(Merge{"same unit", {"3 dl mj\xF6lk"}, {"6 dl mj\xF6lk"}, {"9 dl mj\xF6lk"}},
                    Merge{"sizes that add up", {"1 cup milk"}, {"4 tbsp milk"}, {"1 1/4 cups milk"}},
                    Merge{"litres and decilitres", {"1 l mj\xF6lk"}, {"3 dl mj\xF6lk"}, {"1,3 l mj\xF6lk"}},
                    Merge{"grams and kilos", {"500 g flour"}, {"1 kg flour"}, {"1.5 kg flour"}},
                    Merge{"spoons climb", {"2 tsk salt"}, {"1 tsk salt"}, {"1 msk salt"}},
                    Merge{"cannot be added", {"1 cup flour"}, {"200 g flour"}, {"1 cup flour", "200 g flour"}},
                    Merge{"plural and case", {"2 Eggs"}, {"1 egg"}, {"3 Eggs"}},
                    Merge{"notes after a comma", {"1 tbsp Butter, melted"}, {"2 tbsp butter"}, {"3 tbsp Butter"}},
                    Merge{"no amounts once", {"salt", "1 tsp pepper"}, {"Salt"}, {"1 tsp pepper", "salt"}},
                    Merge{"no amount beside an amount", {"salt"}, {"1 tsp salt"}, {"1 tsp salt"}},
                    Merge{"headings left out", {"For the sauce:", "2 dl cream"}, {"", "1 dl cream"}, {"3 dl cream"}},
                    Merge{"ranges", {"2-3 cloves garlic"}, {"1 clove garlic"}, {"3-4 cloves garlic"}},
                    Merge{"same count unit", {"1 burk tomater"}, {"2 burkar tomater"}, {"3 burkar tomater"}},
                    Merge{"the count's own word", {"2 tins tomatoes"}, {"1 tin tomatoes"}, {"3 tins tomatoes"}},
                    Merge{"mostly metric", {"1 tbsp flour"}, {"3 dl flour"}, {"3,1 dl flour"}},
                    Merge{"a third of a kilo", {"1 kg potatoes"}, {"1/3 kg potatoes"}, {"1.3 kg potatoes"}},
                    Merge{"different counts", {"1 can tomatoes"}, {"4 tomatoes"}, {"1 can tomatoes", "4 tomatoes"}}));

TEST(MergesLines, EachRecipeAtItsOwnServings)
{
    // Factors apply before adding: 2 dl times 1.5 is 3 dl and 1 dl times 0.5 is 0.5 dl, together
    // 3,5 dl.
    const ShoppingList list = MergeShopping({Listed({"2 dl mj\xF6lk"}, 1.5), Listed({"1 dl mj\xF6lk"}, 0.5)}, {});
    EXPECT_EQ(Texts(list), std::vector<std::string>{"3,5 dl mj\xF6lk"});
}

TEST(MergesLines, AVolumeAndAMassOfAFoodOfKnownWeightAddUp)
{
    // Only flour has a density, 0.5 g per ml, so 1 dl is 100 ml or 50 g, which with 200 g gives
    // 250 g. Milk has none, so its volume and its mass stay apart. from lists the source lines
    // behind a merged line.
    const GramsPerMl density = [](std::string_view food) -> std::optional<double> {
        return food == "flour" ? std::optional<double>(0.5) : std::nullopt;
    };
    const ShoppingList list =
        MergeShopping({Listed({"1 dl flour", "2 dl milk"}), Listed({"200 g flour", "100 g milk"})}, {}, {}, density);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"250 g flour", "2 dl milk", "100 g milk"}));
    EXPECT_EQ(list.lines[0].from, (std::vector<std::string>{"200 g flour", "1 dl flour"}));
}

TEST(MergesLines, InTheVocabularysOrderThenAlphabetically)
{
    // Vocabulary words come first in their listed order, with "1 burk krossade tomater" placed by
    // its last word. Lines the vocabulary lacks, anis and socker, follow alphabetically.
    const std::vector<std::string> vocabulary = {"mj\xF6lk", "tomater", "\xE4gg"};
    const ShoppingList list = MergeShopping({Listed({"2 \xE4gg", "1 msk socker", "1 burk krossade tomater", "anis"}),
                                             Listed({"3 dl mj\xF6lk", "1 \xE4gg"})},
                                            vocabulary);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"3 dl mj\xF6lk", "1 burk krossade tomater", "3 \xE4gg", "anis",
                                                     "1 msk socker"}));
}

TEST(MergesLines, WhatIsAtHomeIsLeftOutAndSaid)
{
    // The second list is the vocabulary and the third is what is at home. Salt and egg match
    // despite case and plural, and the left-out eggs line loses its note after the comma.
    const ShoppingList list = MergeShopping({Listed({"2 dl mj\xF6lk", "1 tsk salt", "2 Eggs, beaten"})},
                                            {"mj\xF6lk", "egg"}, {"Salt", "egg"});
    EXPECT_EQ(Texts(list), std::vector<std::string>{"2 dl mj\xF6lk"});
    EXPECT_EQ(list.leftOut, (std::vector<std::string>{"2 Eggs", "1 tsk salt"}));
    // ShoppingText puts a blank line and a heading between the list and what was left out.
    EXPECT_EQ(ShoppingText(list),
              (std::vector<std::string>{"2 dl mj\xF6lk", "", "Left out, at home:", "2 Eggs", "1 tsk salt"}));
}

TEST(MergesLines, NothingIsLost)
{
    // A zero denominator and an amount in words must neither vanish nor merge away. Each of the
    // four source lines appears exactly once in some line's from.
    const std::vector<std::string> lines = {"1/0 cup sugar", "2 cups sugar", "a few leaves basil", "1 inch ginger"};
    const ShoppingList list = MergeShopping({Listed(lines)}, {});
    std::size_t from = 0;
    for (const auto& l : list.lines)
        from += l.from.size();
    EXPECT_EQ(from, lines.size());
    EXPECT_EQ(Texts(list),
              (std::vector<std::string>{"1 inch ginger", "a few leaves basil", "1/0 cup sugar", "2 cups sugar"}));
}

}  // namespace
}  // namespace pottiva::kitchen
