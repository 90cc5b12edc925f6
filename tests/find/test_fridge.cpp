#include <gtest/gtest.h>

#include <random>

#include "find/fridge.h"
#include "findfixture.h"
#include "support/tempfolder.h"

using namespace pottiva;
using test::Dish;
using Names = std::vector<std::string>;

namespace {

// Lök is "l\xF6k", LÖK "L\xD6K".
const std::string kBook =
    Dish("Soppa", "", {"1 Gul L\xD6K", "2 msk vatten"}) + Dish("Only unknown", "", {"salt", "2 dl vatten", ""})
    + Dish("Pannkaka", "", {"3 egg", "6 dl mj\xF6lk", "1 nypa salt"}) + Dish("Twice", "", {"1 l\xF6k", "2 l\xF6k"})
    + Dish("Trailing", "", {"1 l\xF6k ", "2 egg"}) + Dish("Soppa", "", {"2 l\xF6k"}, "Soups");

Names Hits(const Names& vocabulary, const Names& atHome)
{
    return FridgeHits(kBook, vocabulary, atHome, CountNameTags(kBook));
}

}  // namespace

TEST(Fridge, IngredientWord)
{
    const std::pair<const char*, const char*> cases[] = {
        {"2 dl mj\xF6lk", "mj\xF6lk"},
        {"1 burk krossade tomater", "tomater"},
        {"salt", ""},
        {"2 dl milk ", ""},
        {"1\tmilk", ""},
        {"1 dl\tmilk", "dl\tmilk"},
        {"", ""},
        {" ", ""},
        {"1 Gul L\xD6K", "L\xD6K"},
    };
    for (const auto& [line, word] : cases)
        EXPECT_EQ(FridgeWord(line), word) << line;
}

TEST(Fridge, WhatCanBeCooked)
{
    struct Case {
        const char* what;
        Names vocabulary;
        Names atHome;
        Names hits;
    };
    const Case cases[] = {
        {"nothing at home", {"l\xF6k", "egg", "mj\xF6lk"}, {}, {}},
        // "Gul LÖK" is recognised as lök; vatten is unknown and does not count.
        {"lök at home", {"l\xF6k", "egg", "mj\xF6lk"}, {"l\xF6k"}, {"Soppa", "Twice", "Soppa"}},
        // Trailing: its first line ends in a space, which gives no word;
        // its ingredient name is still lök, which is not at home.
        {"egg at home", {"l\xF6k", "egg", "mj\xF6lk"}, {"egg"}, {}},
        {"egg and l\xF6k at home",
         {"l\xF6k", "egg", "mj\xF6lk"},
         {"egg", "l\xF6k"},
         {"Soppa", "Twice", "Trailing", "Soppa"}},
        {"everything",
         {"l\xF6k", "egg", "mj\xF6lk"},
         {"l\xF6k", "egg", "mj\xF6lk"},
         {"Soppa", "Pannkaka", "Twice", "Trailing", "Soppa"}},
        // An empty entry recognises lines without a word, which then need it.
        {"empty entry not ticked",
         {"", "l\xF6k", "egg", "mj\xF6lk"},
         {"l\xF6k", "egg", "mj\xF6lk"},
         {"Soppa", "Pannkaka", "Twice", "Soppa"}},
        {"empty entry ticked",
         {"", "l\xF6k", "egg", "mj\xF6lk"},
         {"", "egg", "mj\xF6lk"},
         {"Only unknown", "Pannkaka", "Trailing"}},
        // The first entry equal ignoring case is the one recognised.
        {"first match in list order", {"L\xF6k", "l\xF6k"}, {"l\xF6k"}, {}},
        // Trailing's egg is no entry here: its lök, read by name, is enough.
        {"first match ticked", {"L\xF6k", "l\xF6k"}, {"L\xF6k"}, {"Soppa", "Twice", "Trailing", "Soppa"}},
        // Being at home goes by spelling: one of two equal entries is enough.
        {"duplicate entries", {"l\xF6k", "l\xF6k"}, {"l\xF6k"}, {"Soppa", "Twice", "Trailing", "Soppa"}},
        {"empty vocabulary", {}, {"l\xF6k"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hits(c.vocabulary, c.atHome), c.hits) << c.what;
}

// Imported recipes name their ingredient before a remark; the last word of
// such a line is no entry, so the line is recognised by its ingredient name.
TEST(Fridge, ImportedLines)
{
    const std::string book = Dish("Pancakes", "", {"1 cup Milk, warm", "2 Eggs, beaten", "1 tsp salt"})
                             + Dish("Omelette", "", {"3 large eggs", "1 pinch salt (fine)", "1 msk sm\xF6r"})
                             + Dish("Tomatsoppa", "", {"1 burk krossade tomater, hela", "2 dl vatten; kallt"});
    const Names vocabulary = {"eggs", "milk", "salt", "sm\xF6r", "krossade tomater"};
    struct Case {
        const char* what;
        Names vocabulary;
        Names atHome;
        Names hits;
    };
    const Case cases[] = {
        {"only salt", vocabulary, {"salt"}, {}},
        {"milk, eggs and salt", vocabulary, {"milk", "eggs", "salt"}, {"Pancakes"}},
        {"everything", vocabulary, vocabulary, {"Pancakes", "Omelette", "Tomatsoppa"}},
        // A two-word entry recognises the whole name.
        {"krossade tomater", vocabulary, {"krossade tomater"}, {"Tomatsoppa"}},
        // The last word of the name where the whole name is no entry.
        {"tomater", {"tomater"}, {"tomater"}, {"Tomatsoppa"}},
        // A line whose last word is an entry is read by it as ever:
        // "warm" stays the ingredient of "1 cup Milk, warm".
        {"last word first", {"warm", "milk", "eggs", "salt"}, {"milk", "eggs", "salt"}, {"Omelette"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FridgeHits(book, c.vocabulary, c.atHome, CountNameTags(book)), c.hits) << c.what;
}

TEST(Fridge, WorkFileAndRecipeCount)
{
    const std::string book =
        "junk\r\n" + Dish("A", "5", {"1 egg", ""}) + "[NAMN]\r\nNo ingredients tag\r\n[TID]\r\n\r\n"
        + "[NAMN]\r\nNo method tag\r\n[IND]\r\n2 egg\r\n" + Dish("[NAMN]", "", {"3 egg"}) + "[NAMN]\r\n";
    EXPECT_EQ(FridgeWorkBytes(book), "[NAMN]\r\nA\r\n[IND]\r\n1 egg\r\n\r\n"
                                     "[NAMN]\r\nNo ingredients tag\r\n[IND]\r\n"
                                     "[NAMN]\r\nNo method tag\r\n[IND]\r\n2 egg\r\n"
                                     "[NAMN]\r\n[NAMN]\r\n[IND]\r\n3 egg\r\n");
    // Every "[NAMN]" line counts, the trailing tag too, but not a name that reads like one.
    EXPECT_EQ(CountNameTags(book), 5u);
    EXPECT_EQ(CountNameTags(""), 0u);
    EXPECT_EQ(FridgeWorkBytes(""), "");
    // A method line "[IND]" is no second ingredient block.
    EXPECT_EQ(FridgeWorkBytes("[NAMN]\nA\n[IND]\n1 egg\n[G\xD6RA]\n[IND]\nmix\n[TYP]\nX\n"),
              "[NAMN]\r\nA\r\n[IND]\r\n1 egg\r\n");
    EXPECT_EQ(FridgeHits(book, {"egg", ""}, {"egg", ""}, CountNameTags(book)), (Names{"A", "No method tag", "[NAMN]"}));
}

TEST(Fridge, ScanGoesInStepsAndStopsAfterCountPlusOne)
{
    const std::string book = Dish("A", "", {"1 egg"}) + Dish("B", "", {"2 egg"}) + Dish("C", "", {"3 egg"});
    FridgeScan scan(FridgeWorkBytes(book), {"egg"}, {"egg"}, 3);
    EXPECT_EQ(scan.record(), 0u);
    EXPECT_TRUE(scan.step(1));
    EXPECT_EQ(scan.record(), 1u);
    EXPECT_EQ(scan.percent(), 0);
    EXPECT_EQ(scan.found(), 1u);
    EXPECT_TRUE(scan.step(1));
    EXPECT_EQ(scan.percent(), 33);
    EXPECT_TRUE(scan.step(1));
    EXPECT_EQ(scan.percent(), 66);
    EXPECT_FALSE(scan.step(5));
    EXPECT_TRUE(scan.finished());
    EXPECT_EQ(scan.hits(), (Names{"A", "B", "C"}));

    // Counted when the window opened: recipes added since are not reached.
    EXPECT_EQ(FridgeHits(book, {"egg"}, {"egg"}, 1), (Names{"A", "B"}));
    EXPECT_EQ(FridgeHits(book, {"egg"}, {"egg"}, 0), (Names{"A"}));
    FridgeScan empty(FridgeWorkBytes(""), {"egg"}, {"egg"}, 0);
    EXPECT_FALSE(empty.step(1));
    EXPECT_EQ(empty.percent(), 0);
    EXPECT_TRUE(empty.hits().empty());
    // More records than counted never show more than a full bar.
    FridgeScan over(FridgeWorkBytes(book), {"egg"}, {"egg"}, 1);
    over.step(2);
    EXPECT_EQ(over.percent(), 100);
}

TEST(Fridge, AnyBytesAreScannedQuietly)
{
    std::mt19937 rng(7);
    const std::string pieces[] = {"[NAMN]\r\n", "[IND]\r\n", "[G\xD6RA]\r\n",         "1 egg\r\n", " ", "\t", "\r",
                                  "\n",         "salt",      std::string("\0\xFF", 2)};
    for (int round = 0; round < 2000; ++round) {
        std::string book;
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i)
            book += pieces[rng() % std::size(pieces)];
        const Names hits = FridgeHits(book, {"egg", ""}, {"egg"}, CountNameTags(book));
        EXPECT_LE(hits.size(), CountNameTags(book) + 1);
    }
}

TEST(Fridge, FridgeFiles)
{
    test::TempFolder dir;
    EXPECT_EQ(FridgeFileBytes({"L\xD6K", "milk", ""}), "l\xF6k\r\nmilk\r\n\r\n");
    EXPECT_EQ(FridgeFileBytes({}), "");

    const auto file = dir / "home.kyl";
    dir.write("home.kyl", "an older and much longer fridge\r\nof two lines\r\n");
    ASSERT_TRUE(WriteFridgeFile(dir.path(), file, {"Milk", "l\xF6k"}).ok());
    EXPECT_EQ(dir.read("home.kyl"), "milk\r\nl\xF6k\r\n");
    EXPECT_FALSE(dir.exists("home.kyl.new"));
    EXPECT_FALSE(WriteFridgeFile(dir.path(), dir / "no folder" / "x.kyl", {"milk"}).ok());

    // Written by hand in capitals, last line without its end.
    dir.write("hand.kyl", "MILK\r\nL\xD6K\r\nPEPPER");
    auto lines = ReadFridgeFile(dir / "hand.kyl");
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(*lines, (Names{"milk", "l\xF6k", "pepper"}));
    const Names vocabulary{"egg", "Milk", "l\xF6k", "milk", "L\xD6K "};
    EXPECT_EQ(FridgeTicks(vocabulary, *lines), (std::vector<bool>{false, true, true, true, false}));
    EXPECT_EQ(FridgeTicks(vocabulary, {}), std::vector<bool>(5, false));
    EXPECT_EQ(ReadFridgeFile(dir / "none.kyl").error().code, ErrorCode::FileError);
}

TEST(Fridge, WorkFileOnDisk)
{
    test::TempFolder dir;
    dir.write("BOOK.TXT", kBook);
    EXPECT_EQ(*CountRecipesToSearch(dir.path(), "BOOK.TXT"), 6u);
    auto scan = StartFridgeSearch(dir.path(), "BOOK.TXT", {"l\xF6k"}, {"l\xF6k"}, 6);
    ASSERT_TRUE(scan.ok());
    EXPECT_EQ(dir.read("s\xC3\xB6kta.txt"), FridgeWorkBytes(kBook));
    EXPECT_FALSE(dir.exists("s\xC3\xB6kta.txt.new"));
    scan->step(100);
    EXPECT_EQ(scan->hits(), (Names{"Soppa", "Twice", "Trailing", "Soppa"}));
    RemoveFridgeWorkFile(dir.path());
    EXPECT_FALSE(dir.exists("s\xC3\xB6kta.txt"));
    RemoveFridgeWorkFile(dir.path());  // already gone: no harm

    // A missing cookbook is named and nothing is written.
    auto missing = StartFridgeSearch(dir.path(), "GONE.TXT", {"l\xF6k"}, {"l\xF6k"}, 6);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find("\"GONE.TXT\""), std::string::npos);
    EXPECT_FALSE(dir.exists("s\xC3\xB6kta.txt"));
    EXPECT_FALSE(CountRecipesToSearch(dir.path(), "GONE.TXT").ok());
}

// A cookbook many times the size of one write: the work file is written as
// it is made, whole, and the scan reads it; a disk that fills up half way
// leaves neither the work file nor its scratch copy.
TEST(Fridge, LargeWorkFileWrittenAsItIsMade)
{
    test::TempFolder dir;
    std::string book;
    for (int i = 0; book.size() < 3'000'000; ++i)
        book += kBook + Dish("Dish " + std::to_string(i), "", {"1 l\xF6k", std::string(i % 300, 'x') + " egg"});
    dir.write("BOOK.TXT", book);
    const std::size_t count = CountNameTags(book);
    auto scan = StartFridgeSearch(dir.path(), "BOOK.TXT", {"l\xF6k", "egg"}, {"l\xF6k"}, count);
    ASSERT_TRUE(scan.ok());
    EXPECT_EQ(dir.read("s\xC3\xB6kta.txt"), FridgeWorkBytes(book));
    while (scan->step(64)) { }
    EXPECT_EQ(scan->hits(), FridgeHits(book, {"l\xF6k", "egg"}, {"l\xF6k"}, count));
    RemoveFridgeWorkFile(dir.path());

    SimulateDiskFullAfterForTesting(1'500'000);
    auto full = StartFridgeSearch(dir.path(), "BOOK.TXT", {"l\xF6k"}, {"l\xF6k"}, count);
    SimulateDiskFullAfterForTesting(-1);
    ASSERT_FALSE(full.ok());
    EXPECT_NE(full.error().message.find("could not be saved"), std::string::npos) << full.error().message;
    EXPECT_FALSE(dir.exists("s\xC3\xB6kta.txt"));
    EXPECT_FALSE(dir.exists("s\xC3\xB6kta.txt.new"));
}
