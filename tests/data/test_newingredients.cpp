/*
 * Tests how IngredientWord takes the lower-cased text after a line's last space, and how
 * NewIngredientWords offers those words that the vocabulary lacks, compared regardless of case.
 */
#include <gtest/gtest.h>

#include "data/newingredients.h"

using namespace pottiva;
using Lines = std::vector<std::string>;

TEST(NewIngredients, IngredientWord)
{
    EXPECT_EQ(IngredientWord("2 dl Milk"), "milk");
    EXPECT_EQ(IngredientWord("Salt"), "salt");
    // A trailing space leaves nothing after the last space, so the word is empty; a line with no
    // space at all, like Salt, is its own word.
    EXPECT_EQ(IngredientWord("1 tsk vanilla "), "");
    EXPECT_EQ(IngredientWord("3 eggs (large)"), "(large)");
    // Accented capitals of the code page: "ÄPPLE", "ŠALOTTEN", "ŸVRE"
    EXPECT_EQ(IngredientWord("2 \xC4PPLE"), "\xE4pple");
    EXPECT_EQ(IngredientWord("\x8A"
                             "ALOTTEN \x9F"
                             "VRE"),
              "\xFFvre");
    // The fourth and sixth bytes come back unchanged while the other four change, so lowering
    // covers the upper code page byte by byte and not ASCII alone.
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
    // IngredientWord still returns a bracketed remark, but NewIngredientWords offers none; the
    // bracket rule looks only at the last word, duplicates stay, and words keep their line order.
    const Case cases[] = {
        {"known in either case", {"2 dl Milk", "1 dl cream"}, {"milk", "Cream"}, {}},
        {"known when the vocabulary spells it with a capital", {"2 dl milk"}, {"Milk"}, {}},
        {"unknown words in line order, lower case", {"2 dl Milk", "Salt", "1 Onion"}, {"milk"}, {"salt", "onion"}},
        {"a remark in brackets offers nothing", {"3 eggs (large)"}, {}, {}},
        {"a line ending with a space offers nothing", {"2 eggs "}, {}, {}},
        {"empty lines are passed over", {"", "Flour", ""}, {"sugar"}, {"flour"}},
        {"the same word twice is offered twice", {"1 Leek", "2 leek"}, {"milk"}, {"leek", "leek"}},
        {"an empty vocabulary offers every word",
         {"2 dl milk", "salt", "3 eggs (large)", "pepper "},
         {},
         {"milk", "salt"}},
        {"a bracket only at the end counts", {"2 (small) onions"}, {}, {"onions"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewIngredientWords(c.lines, c.vocabulary), c.offered) << c.what;
}
