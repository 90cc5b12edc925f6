/*
 * Checks how an ingredient line is reduced to one lower-case word, and which of those words are
 * offered as new against a vocabulary. IngredientWord gives the word. NewIngredientWords compares
 * one set of lines with the vocabulary and keeps repeats. NewIngredientCollector gathers words
 * over its add calls and keeps each word only once.
 */
#include <gtest/gtest.h>

#include "data/codec.h"
#include "kitchen/newingredients.h"

using namespace pottiva;
using Lines = std::vector<std::string>;

// A line with a comma, semicolon or parenthesis gives the word just before it; other lines give
// their last word. So "1/2 teaspoon baking soda" yields "soda", and a trailing space is ignored.
TEST(NewIngredients, IngredientWord)
{
    const std::pair<const char*, const char*> cases[] = {
        // Imported lines: the word before a comma, semicolon or parenthesis.
        {"2 tbsp Butter, melted", "butter"},
        {"1 cup sugar (granulated)", "sugar"},
        {"  1 1/2 c  Flour; sifted", "flour"},
        {"2 Eggs, beaten", "eggs"},
        {"3 eggs (large)", "eggs"},
        {"1/2 teaspoon baking soda", "soda"},
        // Swedish lines: the last word, as ever.
        {"2 dl Milk", "milk"},
        {"1 burk krossade tomater", "tomater"},
        {"1 tsk vanilla ", "vanilla"},
        // Lines without an amount.
        {"Salt", "salt"},
        {"salt and pepper", "pepper"},
        // Accented capitals of the code page: "ÄPPLE", "ŠALOTTEN", "ŸVRE"
        {"2 \xC4PPLE", "\xE4pple"},
        {"\x8A"
         "ALOTTEN \x9F"
         "VRE",
         "\xFFvre"},
    };
    for (const auto& [line, word] : cases)
        EXPECT_EQ(IngredientWord(line), word) << line;
    // The lowering is checked apart from word finding, byte for byte over a run of six high bytes.
    EXPECT_EQ(LowerCp1252("\x8A\x8C\x8E\xD7\xDE\xDF"), "\x9A\x9C\x9E\xD7\xFE\xDF");
}

TEST(NewIngredients, OfferedWords)
{
    struct Case {
        const char* what;
        Lines lines;
        Lines vocabulary;
        Lines offered;
    };
    // A word counts as known when the vocabulary holds it in any case, or holds the name after the
    // amount up to the comma, or holds the line's last word. So "warm" in the vocabulary hides "1
    // cup Milk, warm" though the ingredient is milk.
    const Case cases[] = {
        {"known in either case", {"2 dl Milk", "1 dl cream"}, {"milk", "Cream"}, {}},
        {"known when the vocabulary spells it with a capital", {"2 dl milk"}, {"Milk"}, {}},
        {"unknown words in line order, lower case", {"2 dl Milk", "Salt", "1 Onion"}, {"milk"}, {"salt", "onion"}},
        {"imported lines offer their ingredient",
         {"2 tbsp Butter, melted", "1 cup sugar (granulated)", "1 cup Milk, warm"},
         {"milk"},
         {"butter", "sugar"}},
        {"known by the whole name", {"1 burk krossade tomater, hela"}, {"Krossade tomater"}, {}},
        {"known by the last word of the line", {"1 cup Milk, warm"}, {"warm"}, {}},
        {"a remark in brackets is not the word", {"3 eggs (large)"}, {}, {"eggs"}},
        {"a line ending with a space offers its ingredient", {"2 eggs "}, {}, {"eggs"}},
        {"a line naming nothing after its amount offers nothing", {"(optional)", "SAUCE:"}, {}, {}},
        {"empty lines are passed over", {"", "Flour", ""}, {"sugar"}, {"flour"}},
        {"the same word twice is offered twice", {"1 Leek", "2 leek"}, {"milk"}, {"leek", "leek"}},
        {"an empty vocabulary offers every word",
         {"2 dl milk", "salt", "3 eggs (large)", "pepper "},
         {},
         {"milk", "salt", "eggs", "pepper"}},
        {"a bracket before the ingredient leaves the last word", {"2 (small) onions"}, {}, {"onions"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewIngredientWords(c.lines, c.vocabulary), c.offered) << c.what;

    // An import offers each new word once, in the order first met.
    NewIngredientCollector imported({"Salt"});
    // Salt is known, so "1 tsp salt" adds nothing. "3 eggs" and "1 dl MILK" repeat words already
    // met, so five lines leave two words.
    imported.add(Lines{"2 Eggs, beaten", "1 cup Milk, warm", "3 eggs", "1 tsp salt", "1 dl MILK"});
    EXPECT_EQ(imported.words(), (Lines{"eggs", "milk"}));
}
