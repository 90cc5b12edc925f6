/*
 * Tests the cookbook format, where each record is a series of tag lines, each followed by its
 * value lines, all ending in CRLF. Names are read only from the line after a start tag, and
 * records are reached by name and, among equal names, by occurrence. Delete, append and replace
 * keep every other byte. A single start tag with no record after it may end the file, and it is
 * reused or kept, never doubled.
 */
#include <gtest/gtest.h>

#include "data/recipebook.h"
#include "support/records.h"
#include "support/tempfolder.h"

using namespace pottiva;
using Lines = std::vector<std::string>;

namespace {

// Servings and time are fixed, so two recipes built from one name have identical bytes and each
// test varies only what it passes.
Recipe MakeRecipe(std::string name, Lines ingredients = {"2 dl milk"}, Lines method = {"Stir."},
                  std::string type = "Hot dish")
{
    return Recipe{std::move(name), "4", "45", std::move(ingredients), std::move(method), std::move(type)};
}

// A record as a writer puts it in the file, start tag included.
using test::Rec;

// Shorthand for the bytes of a default recipe of that name, so A, B and C below differ only in
// their name lines.
std::string Rec(const std::string& name)
{
    return Rec(MakeRecipe(name));
}

const std::string A = Rec("Apple pie");
const std::string B = Rec("Beef stew");
const std::string C = Rec("Carrot soup");

// Each test gets a fresh temporary folder; read() returns the whole of BOOK.TXT as bytes.
struct BookTest : testing::Test {
    test::TempFolder dir;
    std::string read() const { return dir.read("BOOK.TXT"); }
};

}  // namespace

TEST(RecipeBook, RecordLayoutIsByteExact)
{
    // A record begins with its own start tag, every line including the last ends in CRLF, and the
    // dish type comes last.
    EXPECT_EQ(Rec(MakeRecipe("Pannkakor", {"3 dl flour", "6 dl milk"}, {"Whisk.", "Fry thin."}, "Desserts")),
              "[NAMN]\r\nPannkakor\r\n[PORTIONER]\r\n4\r\n[TID]\r\n45\r\n[IND]\r\n3 dl flour\r\n6 dl milk\r\n"
              "[G\xD6RA]\r\nWhisk.\r\nFry thin.\r\n[TYP]\r\nDesserts\r\n");
}

TEST(RecipeBook, NamesFollowTheTagsOnly)
{
    struct Case {
        const char* what;
        std::string bytes;
        Lines names;
    };
    // A name is the line right after an exact start-tag line. A tag followed by a space is plain
    // text, and the line after a tag is a name even when it reads like a tag. A tag with nothing
    // after it names nothing.
    const Case cases[] = {
        {"zero bytes", "", {}},
        {"trailing tag only", "[NAMN]\r\n", {}},
        {"trailing tag without line end", A + "[NAMN]", {"Apple pie"}},
        {"three records", A + B + C, {"Apple pie", "Beef stew", "Carrot soup"}},
        {"trailing tag after records", A + B + "[NAMN]\r\n", {"Apple pie", "Beef stew"}},
        {"duplicates", A + A, {"Apple pie", "Apple pie"}},
        {"LF only", "[NAMN]\nTea\n[PORTIONER]\n", {"Tea"}},
        {"last line without end", "[NAMN]\r\nTea", {"Tea"}},
        {"tag with a trailing space is text", "[NAMN] \r\nTea\r\n", {}},
        {"a name that reads like a tag is a name", "[NAMN]\r\n[NAMN]\r\n[TID]\r\n", {"[NAMN]"}},
        {"stray lines between records", A + "junk\r\n" + B, {"Apple pie", "Beef stew"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(book::Names(c.bytes), c.names) << c.what;
}

TEST(RecipeBook, LastLine)
{
    struct Case {
        std::string bytes;
        std::optional<std::string> last;
    };
    // A final line break ends the last line rather than starting an empty one, while two CRLFs in
    // a row give an empty last line; zero bytes give no line at all.
    const Case cases[] = {
        {"", std::nullopt}, {"[NAMN]\r\n", "[NAMN]"}, {"a\r\nb", "b"}, {"a\r\n\r\n", ""}, {"a\nb\n", "b"}, {"\r\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(book::LastLine(c.bytes), c.last) << testing::PrintToString(c.bytes);
}

TEST_F(BookTest, ReadRecipeTakesValuesByPositionAndBlocksByTag)
{
    const Recipe soup = MakeRecipe("Soup", {"1 onion", "", "2 carrot"}, {"Chop.", "Boil."}, "First Course");
    // A later recipe whose name equals an ingredient line of an earlier one.
    const Recipe onion = MakeRecipe("1 onion", {"1 onion"}, {"Peel."}, "Accessories");
    // The third record repeats the name Soup, and the second is named like an ingredient line of
    // the first. Lookup must take names only from the line after a start tag, and it must take the
    // first of equal names.
    dir.write("BOOK.TXT", Rec(soup) + Rec(onion) + Rec(MakeRecipe("Soup", {"x"}, {"y"})));

    auto r = ReadRecipe(dir.path(), "BOOK.TXT", "Soup");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, soup);  // the upper of two records of the same name
    r = ReadRecipe(dir.path(), "BOOK.TXT", "1 onion");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, onion);

    // Names match case for case, so soup finds no record.
    auto missing = ReadRecipe(dir.path(), "BOOK.TXT", "soup");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ErrorCode::NotFound);
}

TEST(RecipeBook, RecordsCutShortGiveWhatIsThere)
{
    struct Case {
        std::string bytes;
        Recipe expected;
    };
    // A record cut short gives the values that are there and empty ones for the rest. An unended
    // last value line still counts, and an empty block gives an empty list.
    const Case cases[] = {
        {"[NAMN]\r\nA\r\n[PORTIONER]\r\n2\r\n[TID]\r\n10\r\n[IND]\r\negg\r\nsalt",
         {"A", "2", "10", {"egg", "salt"}, {}, ""}},
        {"[NAMN]\r\nA\r\n[PORTIONER]\r\n2\r\n[TID]\r\n10\r\n[IND]\r\negg\r\n[G\xD6RA]\r\nBoil.\r\n",
         {"A", "2", "10", {"egg"}, {"Boil."}, ""}},
        {"[NAMN]\r\nA\r\n[PORTIONER]\r\n", {"A", "", "", {}, {}, ""}},
        {"[NAMN]\r\nA\r\n[PORTIONER]\r\n2\r\n[TID]\r\n10\r\n[IND]\r\n[G\xD6RA]\r\n[TYP]\r\n",
         {"A", "2", "10", {}, {}, ""}},
    };
    for (const auto& c : cases) {
        // Find gives the offset of the name line, and ReadAt reads the record from there.
        const auto pos = book::Find(c.bytes, "A");
        ASSERT_TRUE(pos.has_value());
        EXPECT_EQ(book::ReadAt(c.bytes, pos->nameOffset), c.expected) << testing::PrintToString(c.bytes);
    }
}

TEST_F(BookTest, DeleteKeepsTheOtherRecordsByteForByte)
{
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    // Deleting the last record leaves its start tag as the trailing tag, while deleting any other
    // record removes it whole. An existing trailing tag stays once, and of two equal names the
    // first goes.
    const Case cases[] = {
        {"Apple pie", A + B + C, B + C},
        {"Beef stew", A + B + C, A + C},
        {"Carrot soup", A + B + C, A + B + "[NAMN]\r\n"},
        {"Apple pie", A, "[NAMN]\r\n"},
        {"Apple pie", A + A + B, A + B},  // the upper of two
        {"Beef stew", A + B + "[NAMN]\r\n", A + "[NAMN]\r\n"},  // before the trailing tag
    };
    for (const auto& c : cases) {
        dir.write("BOOK.TXT", c.before);
        ASSERT_TRUE(DeleteRecipe(dir.path(), "BOOK.TXT", c.name).ok()) << c.name;
        EXPECT_EQ(read(), c.after) << c.name;
        EXPECT_FALSE(dir.exists("recept.tmp"));
    }
}

TEST_F(BookTest, DeletingTheOnlyRecordThenAppendingKeepsOneStartTag)
{
    dir.write("BOOK.TXT", A);
    ASSERT_TRUE(DeleteRecipe(dir.path(), "BOOK.TXT", "Apple pie").ok());
    // The emptied book holds only the trailing tag and lists no names; the append reuses that tag,
    // so the result has a single start tag.
    EXPECT_EQ(read(), "[NAMN]\r\n");
    EXPECT_TRUE(ReadRecipeNames(dir.path(), "BOOK.TXT")->empty());
    ASSERT_TRUE(AppendRecipe(dir.path(), "BOOK.TXT", MakeRecipe("Beef stew")).ok());
    EXPECT_EQ(read(), B);
}

TEST_F(BookTest, AppendFollowsTheTrailingTagRule)
{
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    // Append reuses a trailing tag, with or without its line end, and first ends an unended last
    // line; the long cases show this also holds for last lines of 9000 and 10000 bytes.
    const Case cases[] = {
        {"zero bytes", "", B},
        {"after a record", A, A + B},
        {"after the trailing tag", A + "[NAMN]\r\n", A + B},
        {"trailing tag without line end", A + "[NAMN]", A + B},
        {"last line without line end", A.substr(0, A.size() - 2), A + B},
        {"long last line without line end", A + std::string(10000, 'x'), A + std::string(10000, 'x') + "\r\n" + B},
        {"long last line", std::string(9000, 'y') + "\r\n[NAMN]\r\n", std::string(9000, 'y') + "\r\n" + B},
    };
    for (const auto& c : cases) {
        dir.write("BOOK.TXT", c.before);
        ASSERT_TRUE(AppendRecipe(dir.path(), "BOOK.TXT", MakeRecipe("Beef stew")).ok()) << c.what;
        EXPECT_EQ(read(), c.after) << c.what;
    }
    // A missing cookbook is created.
    ASSERT_TRUE(AppendRecipe(dir.path(), "NEW.TXT", MakeRecipe("Beef stew")).ok());
    EXPECT_EQ(dir.read("NEW.TXT"), B);
}

TEST_F(BookTest, MultiLineTextsKeepTheirEmptyLines)
{
    dir.write("BOOK.TXT", "");
    // LinesOfText of an empty text gives one empty line, and a text ending in CRLF gives an empty
    // last line; both are written as blank lines and read back equal.
    ASSERT_TRUE(
        AppendRecipe(dir.path(), "BOOK.TXT", MakeRecipe("Tea", LinesOfText(""), LinesOfText("Boil water.\r\n"))).ok());
    EXPECT_EQ(read(), "[NAMN]\r\nTea\r\n[PORTIONER]\r\n4\r\n[TID]\r\n45\r\n[IND]\r\n\r\n[G\xD6RA]\r\n"
                      "Boil water.\r\n\r\n[TYP]\r\nHot dish\r\n");
    auto r = ReadRecipe(dir.path(), "BOOK.TXT", "Tea");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->ingredients, Lines{""});
    EXPECT_EQ(r->method, (Lines{"Boil water.", ""}));
    // JoinBetween puts CRLF only between lines, so the trailing empty line brings back the text's
    // final line end.
    EXPECT_EQ(JoinBetween(r->method), "Boil water.\r\n");
}

TEST_F(BookTest, ReplaceKeepsThePlaceAndTheNeighbours)
{
    const Recipe changed = MakeRecipe("Beef stew", {"500 g beef", "2 onion"}, {"Brown.", "Simmer."});
    const std::string changedBytes = Rec(changed);
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    // The new bytes take the old record's place. A trailing tag after the last record stays, and
    // of two equal names only the first is replaced.
    const Case cases[] = {
        {"Apple pie", A + B + C, changedBytes + B + C},
        {"Beef stew", A + B + C, A + changedBytes + C},
        {"Carrot soup", A + B + C, A + B + changedBytes},
        {"Carrot soup", A + C + "[NAMN]\r\n", A + changedBytes + "[NAMN]\r\n"},
        {"Apple pie", A + A, changedBytes + A},
    };
    for (const auto& c : cases) {
        dir.write("BOOK.TXT", c.before);
        ASSERT_TRUE(ReplaceRecipe(dir.path(), "BOOK.TXT", c.name, changed).ok()) << c.name;
        EXPECT_EQ(read(), c.after) << c.name;
    }
}

TEST_F(BookTest, ReplacingARecordWithItselfChangesNoByte)
{
    dir.write("BOOK.TXT", A + B + C);
    // Reading a record and writing it back leaves every byte in place, so writing reproduces the
    // layout that reading accepts.
    for (const char* name : {"Apple pie", "Beef stew", "Carrot soup"}) {
        auto r = ReadRecipe(dir.path(), "BOOK.TXT", name);
        ASSERT_TRUE(r.ok());
        ASSERT_TRUE(ReplaceRecipe(dir.path(), "BOOK.TXT", name, *r).ok());
        EXPECT_EQ(read(), A + B + C) << name;
    }
}

TEST_F(BookTest, UnknownNamesAndBrokenValuesChangeNothing)
{
    dir.write("BOOK.TXT", A + B);
    EXPECT_EQ(DeleteRecipe(dir.path(), "BOOK.TXT", "Nothing").error().code, ErrorCode::NotFound);
    EXPECT_EQ(ReplaceRecipe(dir.path(), "BOOK.TXT", "Nothing", MakeRecipe("X")).error().code, ErrorCode::NotFound);

    // Each recipe here has a name with a line break or a value line equal to a tag; append and
    // replace refuse it and write nothing.
    const Recipe broken[] = {
        MakeRecipe("[NAMN]"),
        MakeRecipe("Two\r\nlines"),
        MakeRecipe("Soup", {"1 onion", "[G\xD6RA]"}),
        MakeRecipe("Soup", {"salt"}, {"Mix.", "[TYP]"}),
        MakeRecipe("Soup", {"[NAMN]"}),
        MakeRecipe("Soup", {"salt"}, {"Mix."}, "[TID]"),
    };
    for (const auto& r : broken) {
        auto added = AppendRecipe(dir.path(), "BOOK.TXT", r);
        ASSERT_FALSE(added.ok());
        EXPECT_EQ(added.error().code, ErrorCode::Refused);
        EXPECT_EQ(ReplaceRecipe(dir.path(), "BOOK.TXT", "Beef stew", r).error().code, ErrorCode::Refused);
    }
    EXPECT_EQ(read(), A + B);
    EXPECT_FALSE(dir.exists("recept.tmp"));
}

TEST_F(BookTest, RecordsOfOneNameAreReachedByTheirOccurrence)
{
    // Three records called "Soup", told apart by their servings; another
    // name between them does not count.
    auto soup = [](const char* servings) {
        Recipe r = MakeRecipe("Soup");
        r.servings = servings;
        return r;
    };
    const std::string s0 = Rec(soup("1"));
    const std::string s1 = Rec(soup("2"));
    const std::string s2 = Rec(soup("3"));
    const std::string before = s0 + B + s1 + s2;
    // NameOccurrences counts, for each record, the earlier records of the same name: Soup, Beef
    // stew, Soup, Soup gives 0, 0, 1, 2.
    EXPECT_EQ(NameOccurrences(book::Names(before)), (std::vector<std::size_t>{0, 0, 1, 2}));

    Recipe changed = soup("9");
    struct Case {
        std::size_t occurrence;
        std::string afterDelete;
        std::string afterReplace;
    };
    // Deleting the last Soup, which ends the file, leaves a trailing tag, but replacing it adds
    // none.
    const Case cases[] = {
        {0, B + s1 + s2, Rec(changed) + B + s1 + s2},
        {1, s0 + B + s2, s0 + B + Rec(changed) + s2},
        {2, s0 + B + s1 + "[NAMN]\r\n", s0 + B + s1 + Rec(changed)},
    };
    for (const auto& c : cases) {
        dir.write("BOOK.TXT", before);
        auto r = ReadRecipe(dir.path(), "BOOK.TXT", "Soup", c.occurrence);
        ASSERT_TRUE(r.ok()) << c.occurrence;
        EXPECT_EQ(r->servings, std::to_string(c.occurrence + 1));
        ASSERT_TRUE(DeleteRecipe(dir.path(), "BOOK.TXT", "Soup", c.occurrence).ok()) << c.occurrence;
        EXPECT_EQ(read(), c.afterDelete) << c.occurrence;
        dir.write("BOOK.TXT", before);
        ASSERT_TRUE(ReplaceRecipe(dir.path(), "BOOK.TXT", "Soup", changed, c.occurrence).ok()) << c.occurrence;
        EXPECT_EQ(read(), c.afterReplace) << c.occurrence;
    }
    // One past the last is not there, and nothing is written.
    dir.write("BOOK.TXT", before);
    // FindRecipe succeeds with no position for an occurrence past the last, while reading,
    // deleting and replacing report NotFound.
    EXPECT_FALSE(FindRecipe(dir.path(), "BOOK.TXT", "Soup", 3)->has_value());
    EXPECT_EQ(ReadRecipe(dir.path(), "BOOK.TXT", "Soup", 3).error().code, ErrorCode::NotFound);
    EXPECT_EQ(DeleteRecipe(dir.path(), "BOOK.TXT", "Soup", 3).error().code, ErrorCode::NotFound);
    EXPECT_EQ(ReplaceRecipe(dir.path(), "BOOK.TXT", "Soup", changed, 3).error().code, ErrorCode::NotFound);
    EXPECT_EQ(read(), before);
}

TEST_F(BookTest, MissingCookbookReadsAsEmptyButIsNotRewritten)
{
    // An absent cookbook lists no names and finds no recipe, but deleting from it is a file error
    // and does not create it.
    EXPECT_TRUE(ReadRecipeNames(dir.path(), "NONE.TXT")->empty());
    EXPECT_EQ(ReadRecipe(dir.path(), "NONE.TXT", "x").error().code, ErrorCode::NotFound);
    EXPECT_EQ(DeleteRecipe(dir.path(), "NONE.TXT", "x").error().code, ErrorCode::FileError);
    EXPECT_FALSE(dir.exists("NONE.TXT"));
}

TEST_F(BookTest, CopyRecipeLinesWritesOneRecord)
{
    // The source ends with a trailing tag, yet the copy of the last record holds only that
    // record's bytes. Each copy overwrites one.pvx, and a failed lookup leaves it as it was.
    dir.write("BOOK.TXT", A + B + C + "[NAMN]\r\n");
    ASSERT_TRUE(CopyRecipeLines(dir.path(), {"BOOK.TXT", "Beef stew"}, "one.pvx").ok());
    EXPECT_EQ(dir.read("one.pvx"), B);
    ASSERT_TRUE(CopyRecipeLines(dir.path(), {"BOOK.TXT", "Carrot soup"}, "one.pvx").ok());
    EXPECT_EQ(dir.read("one.pvx"), C);
    EXPECT_EQ(CopyRecipeLines(dir.path(), {"BOOK.TXT", "None"}, "one.pvx").error().code, ErrorCode::NotFound);
    EXPECT_EQ(dir.read("one.pvx"), C);
}
