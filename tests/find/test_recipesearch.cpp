/*
 * Tests the recipe search. PassesTime checks a minute limit, ingredient and word matching are
 * checked on text folded by FoldForSearch, and search::IndexBytes builds a name-and-time index.
 * search::Run walks that index and a cookbook forward together, returning the hits and the number
 * of records it examined. WriteSearchIndex and SearchRecipes are run on a temporary folder, and a
 * file search reads the index only as it was last written. The shared kBook is built with the
 * fixture's Dish.
 */
#include <gtest/gtest.h>

#include <random>

#include "find/findfiles.h"
#include "find/recipesearch.h"
#include "findfixture.h"
#include "support/tempfolder.h"

using namespace pottiva;
using test::Dish;
using test::Rec;
using Names = std::vector<std::string>;

namespace {

// "2 Eggs" and "eggplant" both hold "egg"; the second Omelette has the same
// name as the first; "ca 30" and "1h" are read as 0 and 1 minutes.
const std::string kBook = Dish("Omelette", "15", {"2 Eggs", "1 dl milk"})
                          + Dish("Moussaka", "1h", {"1 eggplant", "500 g lamb"})
                          + Dish("Pancakes", "ca 30", {"3 egg", "6 dl Milk"}, "Desserts")
                          + Dish("Omelette", "45 min", {"3 eggs", "salt"}) + Dish("Stew", "90", {"800 g beef"});

Names Search(const std::string& book, const SearchCriteria& c)
{
    // The index is built from the same book, so the walk finds every indexed record where the
    // index says it is.
    return search::Run(search::IndexBytes(book), book, c).hits;
}

}  // namespace

TEST(RecipeSearch, TimeTest)
{
    struct Case {
        const char* time;
        int max;
        bool passes;
    };
    // The rows show that a leading space reads as 0 but a tab does not ("\t45" fails 40). "45.5"
    // fails 45 while "44.99" and "45.0" pass it, and "45,5" passes 45. A number too long for an
    // int still fails 300.
    const Case cases[] = {
        {"45 min", 50, true}, {"45 min", 40, false}, {"50", 50, true},     {"", 0, true},
        {"ca 30", 0, true},   {"1h", 0, false},      {"1h", 10, true},     {"45.5", 45, false},
        {"45.0", 45, true},   {"44.99", 45, true},   {"1.5.9", 1, false},  {" 45", 0, true},
        {"\t45", 40, false},  {"300", 300, true},    {"301", 300, false},  {"99999999999999999999999", 300, false},
        {"-5", 0, true},      {"45,5", 45, true},    {"45min", 40, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PassesTime(c.time, c.max), c.passes) << '"' << c.time << "\" against " << c.max;
}

TEST(RecipeSearch, TypeTimeAndIngredients)
{
    struct Case {
        const char* what;
        SearchCriteria criteria;
        Names hits;
    };
    // The type must match exactly, and items are looked for in lower-cased text without the item
    // itself being lowered, so "Egg" finds nothing. With a limit of 40, the second Omelette at 45
    // minutes drops out, while Moussaka's "1h" reads as 1.
    const Case cases[] = {
        {"nothing ticked", {"Hot dish", 50, {}}, {"Omelette", "Moussaka", "Omelette"}},
        {"45 min against 40", {"Hot dish", 40, {}}, {"Omelette", "Moussaka"}},
        {"egg in 2 Eggs and eggplant", {"Hot dish", 300, {"egg"}}, {"Omelette", "Moussaka", "Omelette"}},
        {"both must occur", {"Hot dish", 300, {"egg", "milk"}}, {"Omelette"}},
        {"lower-cased text", {"Desserts", 0, {"milk"}}, {"Pancakes"}},
        {"the item is not lower-cased", {"Hot dish", 300, {"Egg"}}, {}},
        {"the type is exact", {"hot dish", 300, {}}, {}},
        {"no such type", {"Soups", 300, {}}, {}},
        // The ingredient text runs to the line that closes it, tag included.
        {"the closing tag is in the text",
         {"Hot dish", 300, {"[g\xF6ra] "}},
         {"Omelette", "Moussaka", "Omelette", "Stew"}},
        {"lines are joined by a space", {"Hot dish", 300, {"milk [g"}}, {"Omelette"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Search(kBook, c.criteria), c.hits) << c.what;
}

TEST(RecipeSearch, FoldingForTheWordSearch)
{
    struct Case {
        const char* text;
        const char* folded;
    };
    const Case cases[] = {
        {"K\xD6TTBULLAR i gr\xE4\x64\x64s\xE5s", "kottbullar i graddsas"},
        {"Cr\xE8me Br\xFBl\xE9\x65", "creme brulee"},
        {"\xC0\xC1\xC2\xC3\xC4\xC5 \xE0\xE1\xE2\xE3\xE4\xE5", "aaaaaa aaaaaa"},
        {"\xC7\xE7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD1\xF1", "cceeeeiiiinn"},
        {"\xD2\xD3\xD4\xD5\xD6\xD8\xF8 \xD9\xDA\xDB\xDC\xFC \xDD\xFD\xFF\x9F", "ooooooo uuuuu yyyy"},
        // Letters of two: the word is found however it is spelt.
        {"\xC6\x62leskiver \xE6", "aebleskiver ae"},
        {"Stra\xDF\x65", "strasse"},
        {"\x8C\x75\x66s \x9C", "oeufs oe"},
        {"\x8A\x9A\x8E\x9E \xD0\xF0 \xDE\xFE", "sszz dd thth"},
        // Signs are not letters: the multiplication sign stays itself.
        {"2\xD7\x33 \xF7 \xBD dl [G\xD6RA]", "2\xD7\x33 \xF7 \xBD dl [gora]"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FoldForSearch(c.text), c.folded) << c.text;

    EXPECT_EQ(SearchWords("  Cr\xE8me\tBR\xDBL\xC9\x45 \xA0 egg "), (Names{"creme", "brulee", "egg"}));
    EXPECT_TRUE(SearchWords(" \t ").empty());
    EXPECT_TRUE(PassesWords("anything", {}));
    // Each word is looked for as a substring anywhere in the text, so "egg" matches inside
    // "eggplant". Every word must be found, and an empty word list passes any text.
    EXPECT_TRUE(PassesWords("eggplant\nlamb\n", {"egg", "lamb"}));
    EXPECT_FALSE(PassesWords("eggplant\nlamb\n", {"egg", "beef"}));
}

TEST(RecipeSearch, WordsInNameIngredientsAndMethod)
{
    // Another pair of omelettes: the method of the second tells it apart.
    const std::string book =
        Rec(Recipe{
            "K\xF6ttbullar", "4", "30", {"500 g k\xF6ttf\xE4rs", "1 GUL L\xD6K"}, {"Stek i sm\xF6r."}, "Hot dish"})
        + Rec(Recipe{"Cr\xE8me br\xFBl\xE9\x65", "4", "60", {"5 dl gr\xE4\x64\x64"}, {"Br\xE4nn sockret."}, "Desserts"})
        + Rec(Recipe{"Omelette", "4", "10", {"3 eggs"}, {"Whisk.", "Fold in the herbs."}, "Hot dish"})
        + Rec(Recipe{"Omelette", "4", "10", {"3 eggs", "[optional] chives"}, {"Whisk and fry."}, "Hot dish"});
    // Turns the text into folded words for the fourth criterion; a null type searches every type.
    const auto search = [&book](std::optional<std::string> type, int max, const char* text,
                                std::vector<std::string> ticked = {}) {
        return Search(book, {std::move(type), max, std::move(ticked), SearchWords(text)});
    };
    const std::optional<std::string> all;
    struct Case {
        const char* what;
        Names got;
        Names hits;
    };
    // In the "with the time" row, the 60-minute dessert is dropped at a limit of 40, while the 30-
    // and 10-minute recipes that contain an "e" stay.
    const Case cases[] = {
        {"no words: every type",
         search(all, 300, ""),
         {"K\xF6ttbullar", "Cr\xE8me br\xFBl\xE9\x65", "Omelette", "Omelette"}},
        {"a name, without case and accents", search(all, 300, "KOTTBULLAR"), {"K\xF6ttbullar"}},
        {"part of a name, accents typed", search(all, 300, "br\xDBL\xC9\x45"), {"Cr\xE8me br\xFBl\xE9\x65"}},
        {"an ingredient", search(all, 300, "l\xF6k"), {"K\xF6ttbullar"}},
        {"an ingredient line that begins with [", search(all, 300, "chives"), {"Omelette"}},
        {"a method line", search(all, 300, "HERBS"), {"Omelette"}},
        {"every word, each anywhere", search(all, 300, "omelette fry eggs"), {"Omelette"}},
        {"one word missing", search(all, 300, "omelette saffron"), {}},
        {"no recipe holds it", search(all, 300, "saffron"), {}},
        // The tags and the type line are no words of a recipe; nor is a
        // word across two lines.
        {"a tag", search(all, 300, "g\xF6ra"), {}},
        {"the type", search(all, 300, "dish"), {}},
        {"across lines", search(all, 300, "whisk.fold"), {}},
        {"one type", search(std::string("Desserts"), 300, "r"), {"Cr\xE8me br\xFBl\xE9\x65"}},
        {"with the time", search(all, 40, "e"), {"K\xF6ttbullar", "Omelette", "Omelette"}},
        {"with a ticked ingredient", search(all, 300, "whisk", {"chives"}), {"Omelette"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.hits) << c.what;
}

TEST(RecipeSearch, IndexOfNameAndTime)
{
    // Each record gives its name line and its time line, each ended by CRLF, in book order, and
    // the duplicate Omelette appears twice.
    EXPECT_EQ(search::IndexBytes(kBook),
              "Omelette\r\n15\r\nMoussaka\r\n1h\r\nPancakes\r\nca 30\r\nOmelette\r\n45 min\r\nStew\r\n90\r\n");
    // A name line that reads like a tag is a name; a trailing name tag adds
    // nothing; a record without "[TID]" takes the next one (or none).
    EXPECT_EQ(search::IndexBytes("[NAMN]\r\n[TID]\r\n[TID]\r\n5\r\n[NAMN]"), "[TID]\r\n5\r\n");
    // Here A has no [TID] before the next [NAMN] and takes B's 7, so B is skipped and C follows
    // with an empty time. Lines that end in LF alone come out ending in CRLF.
    EXPECT_EQ(search::IndexBytes("junk\n[NAMN]\nA\n[IND]\n[NAMN]\nB\n[TID]\n7\n[NAMN]\nC"), "A\r\n7\r\nC\r\n\r\n");
    EXPECT_EQ(search::IndexBytes(""), "");
}

TEST(RecipeSearch, WalksIndexAndBookForwardOnce)
{
    const SearchCriteria all{"Hot dish", 300, {}};
    const std::string index = search::IndexBytes(kBook);

    // A recipe deleted since the index was written ends the search there.
    const std::string withoutMoussaka = Dish("Omelette", "15", {"2 Eggs"})
                                        + Dish("Pancakes", "ca 30", {"3 egg"}, "Desserts")
                                        + Dish("Omelette", "45 min", {"3 eggs"}) + Dish("Stew", "90", {"beef"});
    // The index's second name is Moussaka but the book's second record is Pancakes, so the walk
    // stops after examining only the first record.
    SearchOutcome o = search::Run(index, withoutMoussaka, all);
    EXPECT_EQ(o.hits, Names{"Omelette"});
    EXPECT_EQ(o.examined, 1u);

    // A recipe added since is never a hit; a changed time is tested as it was.
    const std::string changed = Dish("Added", "5", {"egg"}) + Dish("Omelette", "200", {"2 Eggs"})
                                + Dish("Moussaka", "1h", {"1 eggplant"})
                                + Dish("Pancakes", "ca 30", {"3 egg"}, "Desserts")
                                + Dish("Omelette", "45 min", {"3 eggs"}) + Dish("Stew", "90", {"beef"});
    // "Added" comes before the first indexed name and is skipped. The first Omelette, now 200
    // minutes in the book, still passes 50 because its indexed 15 is the time that is tested.
    EXPECT_EQ(search::Run(index, changed, {"Hot dish", 50, {}}).hits, (Names{"Omelette", "Moussaka", "Omelette"}));

    // Another cookbook: the first name is not there, nothing is examined.
    o = search::Run(index, Dish("Toast", "5", {"bread"}), all);
    EXPECT_TRUE(o.hits.empty());
    EXPECT_EQ(o.examined, 0u);
    o = search::Run("", "", all);
    EXPECT_EQ(o.examined, 0u);

    // A record cut short ends the search; what was found stays.
    const std::string cut =
        Dish("A", "5", {"x"}) + "[NAMN]\r\nB\r\n[PORTIONER]\r\n\r\n[TID]\r\n5\r\n[IND]\r\n1 egg\r\n";
    // Record B stops after its ingredient line, so only A counts as examined.
    o = search::Run(search::IndexBytes(cut), cut, all);
    EXPECT_EQ(o.hits, Names{"A"});
    EXPECT_EQ(o.examined, 1u);
    const std::string noType =
        Dish("A", "5", {"x"}) + "[NAMN]\r\nB\r\n[TID]\r\n5\r\n[IND]\r\n1 egg\r\n[G\xD6RA]\r\nCook.\r\n[TYP]";
    EXPECT_EQ(search::Run(search::IndexBytes(noType), noType, all).examined, 1u);
}

TEST(RecipeSearch, AnyBytesEndTheWalkQuietly)
{
    // The fixed seed makes the 2000 random books the same on every run. Their pieces mix tags,
    // stray CR and LF, a NUL and a lone bracket.
    std::mt19937 rng(12);
    const std::string pieces[] = {
        "[NAMN]\r\n", "[TID]\r\n", "[IND]\r\n", "[G\xD6RA]\r\n",          "[TYP]\r\n", "Hot dish\r\n", "\r\n", "\n",
        "\r",         "[",         "egg ",      std::string("\xFF\0", 2), "12 ",       "Soup\r\n"};
    for (int round = 0; round < 2000; ++round) {
        std::string book;
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i)
            book += pieces[rng() % std::size(pieces)];
        const std::string index = search::IndexBytes(book);
        const SearchOutcome o = search::Run(index, book, {"Hot dish", 300, {"egg"}});
        // The only checks are that hits never outnumber examined records and that each call
        // returns; the last call swaps the book and the index.
        EXPECT_LE(o.hits.size(), o.examined);
        // By words of every type, which reads the method as well.
        const SearchOutcome byWords = search::Run(index, book, {std::nullopt, 300, {}, {"egg", "12"}});
        EXPECT_LE(byWords.hits.size(), byWords.examined);
        // Against another book's index too.
        (void)search::Run(book, index, {"Hot dish", 300, {}});
    }
}

TEST(RecipeSearch, IndexFileAndSearchOnFiles)
{
    test::TempFolder dir;
    dir.write("BOOK.TXT", kBook);
    ASSERT_TRUE(WriteSearchIndex(dir.path(), "BOOK.TXT").ok());
    // The file is named by its Windows-1252 bytes.
    EXPECT_EQ(dir.read("s\xC3\xB6k.tmp"), search::IndexBytes(kBook));
    EXPECT_FALSE(dir.exists("s\xC3\xB6k.tmp.new"));

    // With a limit of 20, the second Omelette (45 minutes) drops out, Moussaka passes with 1
    // minute, and Pancakes is of another type.
    auto found = SearchRecipes(dir.path(), "BOOK.TXT", {"Hot dish", 20, {"egg"}});
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found->hits, (Names{"Omelette", "Moussaka"}));

    // The index stays as it was written until it is written again.
    dir.write("BOOK.TXT", Dish("Stew", "90", {"beef"}));
    // The index still begins with Omelette, which the new book lacks, so nothing is examined until
    // the index is written again.
    EXPECT_EQ(SearchRecipes(dir.path(), "BOOK.TXT", {"Hot dish", 300, {}})->examined, 0u);
    ASSERT_TRUE(WriteSearchIndex(dir.path(), "BOOK.TXT").ok());
    EXPECT_EQ(SearchRecipes(dir.path(), "BOOK.TXT", {"Hot dish", 300, {}})->hits, Names{"Stew"});

    // A missing cookbook is named, and the index is left alone.
    const std::string before = dir.read("s\xC3\xB6k.tmp");
    // Both a missing name and an empty one fail with FileError and leave the index file as it was.
    for (const char* file : {"GONE.TXT", ""}) {
        auto written = WriteSearchIndex(dir.path(), file);
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().code, ErrorCode::FileError);
        EXPECT_EQ(dir.read("s\xC3\xB6k.tmp"), before);
    }
    EXPECT_NE(WriteSearchIndex(dir.path(), "GONE.TXT").error().message.find("\"GONE.TXT\""), std::string::npos);
    EXPECT_NE(SearchRecipes(dir.path(), "GONE.TXT", {}).error().message.find("\"GONE.TXT\""), std::string::npos);
    std::filesystem::remove(dir / "s\xC3\xB6k.tmp");
    EXPECT_NE(SearchRecipes(dir.path(), "BOOK.TXT", {}).error().message.find("s\xC3\xB6k.tmp"), std::string::npos);
}

TEST(RecipeSearch, ChoicesAndRefusals)
{
    const auto choices = MaxTimeChoices();
    ASSERT_EQ(choices.size(), 31u);
    EXPECT_EQ(choices.front(), "0");
    EXPECT_EQ(choices[5], "50");
    EXPECT_EQ(choices.back(), "300");
    EXPECT_EQ(ParseMaxTime("120"), 120);
    // ParseMaxTime refuses values that are not among the choices, such as 55 and 310, and other
    // spellings of a choice, such as "050", "50 " and "5e1".
    for (const char* bad : {"", "55", "310", "050", "-10", "50 ", "5e1"})
        EXPECT_FALSE(ParseMaxTime(bad).has_value()) << bad;

    const Names types{"Desserts", "Hot dish"};
    auto ok = CheckSearchRequest(types, "Hot dish", "40", {"egg"});
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok->maxMinutes, 40);
    EXPECT_EQ(CheckSearchRequest(types, "hot dish", "40", {}).error().code, ErrorCode::Refused);
    // 45 is refused because it is not one of the time choices, just as a type that differs only in
    // case is refused.
    EXPECT_EQ(CheckSearchRequest(types, "Hot dish", "45", {}).error().code, ErrorCode::Refused);
    // Without a type, every type; the text becomes folded words.
    auto words = CheckSearchRequest(types, std::nullopt, "300", {}, " Cr\xC8ME  egg");
    ASSERT_TRUE(words.ok());
    EXPECT_FALSE(words->type.has_value());
    EXPECT_EQ(words->words, (Names{"creme", "egg"}));
    EXPECT_EQ(HitsText(1), "1 hits");
    EXPECT_EQ(HitsText(12), "12 hits");
}

TEST(RecipeSearch, VocabularyMustBeThere)
{
    test::TempFolder dir;
    auto missing = ReadVocabularyToSearch(dir.path());
    ASSERT_FALSE(missing.ok());
    // The message names the missing file and the read does not create it; an empty file gives an
    // empty vocabulary.
    EXPECT_NE(missing.error().message.find("\"sok.txt\""), std::string::npos);
    EXPECT_FALSE(dir.exists("sok.txt"));
    dir.write("sok.txt", "");
    EXPECT_TRUE(ReadVocabularyToSearch(dir.path())->empty());
}
