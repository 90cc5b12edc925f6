/*
 * Tests exchange files, which move recipes between cookbook text files. Export writes one record
 * from a cookbook into a standalone file, either named from a timestamp or at a given path. Import
 * appends the records of such a file to a cookbook. Each test writes its inputs into a fresh
 * temporary folder and compares the bytes on disk after each call. Import is checked for appending
 * lines unchanged, converting line ends to CRLF, skipping records the cookbook already holds, and
 * refusing bad files without touching the cookbook.
 */
#include <gtest/gtest.h>

#include "data/recipebook.h"
#include "exchange/exchangefile.h"
#include "fixtures.h"
#include "support/tempfolder.h"

using namespace pottiva;
using test::Fixture;

namespace {

// The three records of the fixture cookbook "book.txt", which ends with the
// trailing name tag.
const std::string kMiddle = Fixture("middle.pvx");
// kLast stops before the book's trailing tag, so later expectations append "[NAMN]\r\n" themselves
// wherever the tag should appear.
const std::string kLast = Fixture("last.pvx");
const std::string kBook = Fixture("book.txt");
// Everything in the book before the middle record's bytes is the first record; this relies on
// kMiddle appearing verbatim inside kBook.
const std::string kFirst = kBook.substr(0, kBook.find(kMiddle));

// A complete CRLF record that is not in the fixture book, used as existing cookbook content so
// appended bytes are easy to tell apart from it.
const std::string kOwn =
    "[NAMN]\r\nTea\r\n[PORTIONER]\r\n1\r\n[TID]\r\n5\r\n[IND]\r\n1 teabag\r\n[G\xD6RA]\r\nSteep.\r\n[TYP]\r\nAccessories\r\n";

// Each test gets its own TempFolder, so files never carry over from one test to the next.
struct ExchangeTest : testing::Test {
    test::TempFolder dir;
};

}  // namespace

TEST(ExchangeFile, NameIsTheLocalTimeInFourteenDigits)
{
    struct Case {
        LocalTime at;
        const char* name;
    };
    // Every field is zero-padded to a fixed width, so {2000, 1, 2, 3, 4, 5} gives
    // "20000102030405.pvx"; the leap-day case checks that 29 February is accepted.
    const Case cases[] = {
        {{1999, 12, 14, 17, 5, 9}, "19991214170509.pvx"},
        {{2000, 1, 2, 3, 4, 5}, "20000102030405.pvx"},
        {{2024, 2, 29, 0, 0, 0}, "20240229000000.pvx"},
        {{2031, 10, 31, 23, 59, 59}, "20311031235959.pvx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExchangeFileName(c.at), c.name);
}

TEST_F(ExchangeTest, WritesOneRecordWithoutItsNeighboursOrTheTrailingTag)
{
    dir.write("BOOK.TXT", kBook);
    const LocalTime at{1999, 12, 14, 17, 5, 9};
    auto name = WriteExchangeFile(dir.path(), {"BOOK.TXT", "\xC4rtsoppa"}, at);
    ASSERT_TRUE(name.ok()) << name.error().message;
    EXPECT_EQ(*name, "19991214170509.pvx");
    // The exported file equals kMiddle exactly, so no bytes of the first or last record, and no
    // trailing tag, leak into it.
    EXPECT_EQ(dir.read("19991214170509.pvx"), kMiddle);

    // Written in the same second, the second file takes the first one's place.
    ASSERT_TRUE(WriteExchangeFile(dir.path(), {"BOOK.TXT", "Gl\xF6gg"}, at).ok());
    // The same timestamp gives the same name, so the second export overwrites the first.
    EXPECT_EQ(dir.read("19991214170509.pvx"), kLast);

    // The explicit-destination variant is checked to write the same bytes as the timestamped one.
    ASSERT_TRUE(WriteExchangeFileTo(dir.path(), {"BOOK.TXT", "\xC4rtsoppa"}, dir / "out.pvx").ok());
    EXPECT_EQ(dir.read("out.pvx"), kMiddle);

    // An unknown recipe name gives NotFound, and no timestamped file is left behind.
    EXPECT_EQ(WriteExchangeFile(dir.path(), {"BOOK.TXT", "Ingen"}, {2001, 1, 1, 0, 0, 0}).error().code,
              ErrorCode::NotFound);
    EXPECT_FALSE(dir.exists("20010101000000.pvx"));
    // A missing cookbook gives FileError, which is a different code from a missing recipe.
    EXPECT_EQ(WriteExchangeFile(dir.path(), {"NONE.TXT", "Gl\xF6gg"}, {2001, 1, 1, 0, 0, 0}).error().code,
              ErrorCode::FileError);
    // After all these calls, export has never changed the cookbook.
    EXPECT_EQ(dir.read("BOOK.TXT"), kBook);
}

TEST_F(ExchangeTest, WritesTheRecordOfARepeatedNameThatIsMeant)
{
    // Both records have the same name and differ only in servings and ingredients.
    const std::string twice =
        "[NAMN]\r\nSoup\r\n[PORTIONER]\r\n1\r\n[TID]\r\n\r\n[IND]\r\nfirst\r\n[G\xD6RA]\r\n[TYP]\r\n\r\n"
        "[NAMN]\r\nSoup\r\n[PORTIONER]\r\n2\r\n[TID]\r\n\r\n[IND]\r\nsecond\r\n[G\xD6RA]\r\n[TYP]\r\n\r\n";
    dir.write("BOOK.TXT", twice);
    // The third key element selects among records with the same name, counting from zero, so 1
    // picks the second "Soup".
    ASSERT_TRUE(WriteExchangeFileTo(dir.path(), {"BOOK.TXT", "Soup", 1}, dir / "second.pvx").ok());
    // The search starts at offset 10, which is past the first "Soup" at offset 8, so it lands on
    // the second record's name; the start tag before it is added back.
    EXPECT_EQ(dir.read("second.pvx"), "[NAMN]\r\n" + twice.substr(twice.find("Soup", 10)));
    auto name = WriteExchangeFile(dir.path(), {"BOOK.TXT", "Soup", 1}, {2001, 1, 1, 0, 0, 0});
    ASSERT_TRUE(name.ok());
    EXPECT_EQ(dir.read(*name), dir.read("second.pvx"));
    // Index 2 is past the two occurrences, so it gives NotFound.
    EXPECT_EQ(WriteExchangeFileTo(dir.path(), {"BOOK.TXT", "Soup", 2}, dir / "third.pvx").error().code,
              ErrorCode::NotFound);
}

TEST_F(ExchangeTest, ImportAppendsTheLinesUnchangedAndKeepsOneStartTag)
{
    struct Case {
        const char* what;
        std::string cookbook;
        std::string file;
        std::string after;
        std::size_t records;
    };
    // A trailing "[NAMN]\r\n" in the cookbook is dropped before appending, so only one start tag
    // comes before the new record. A last line without its CRLF gets one restored. LF input is
    // converted to CRLF, and a final line end is added.
    const Case cases[] = {
        {"trailing name tag", kOwn + "[NAMN]\r\n", kMiddle, kOwn + kMiddle, 1},
        {"plain cookbook", kOwn, kMiddle, kOwn + kMiddle, 1},
        {"zero-byte cookbook", "", kLast, kLast, 1},
        {"last line without its line end", kOwn.substr(0, kOwn.size() - 2), kMiddle, kOwn + kMiddle, 1},
        {"a whole cookbook, in order, its trailing tag too", kOwn, kBook, kOwn + kBook, 3},
        {"LF line ends", kOwn, "[NAMN]\nX\n[PORTIONER]\n\n[TID]\n\n[IND]\n\n[G\xD6RA]\n\n[TYP]\nDesserts",
         kOwn + "[NAMN]\r\nX\r\n[PORTIONER]\r\n\r\n[TID]\r\n\r\n[IND]\r\n\r\n[G\xD6RA]\r\n\r\n[TYP]\r\nDesserts\r\n",
         1},
    };
    for (const auto& c : cases) {
        dir.write("BOOK.TXT", c.cookbook);
        dir.write("in.pvx", c.file);
        auto added = ImportExchangeFile(dir.path(), "BOOK.TXT", dir / "in.pvx");
        ASSERT_TRUE(added.ok()) << c.what << ": " << added.error().message;
        EXPECT_EQ(added->added, c.records) << c.what;
        // None of these cookbooks already holds an imported record, so nothing is ever skipped.
        EXPECT_EQ(added->skipped, 0u) << c.what;
        EXPECT_EQ(dir.read("BOOK.TXT"), c.after) << c.what;
    }
}

// Records that the cookbook holds already, the same name with the same
// contents, are skipped; the others keep their lines.
TEST_F(ExchangeTest, ImportSkipsWhatTheCookbookHoldsAlready)
{
    std::string otherServings = kMiddle;
    // Offset 13 is the length of "[PORTIONER]\r\n", so this replaces the first digit of the
    // servings with "9": the name stays the same but the contents differ.
    otherServings.replace(otherServings.find("[PORTIONER]\r\n") + 13, 1, "9");
    std::string lf = kMiddle;
    // Removing every CR checks that comparison with the cookbook ignores line-end style.
    std::erase(lf, '\r');
    struct Case {
        const char* what;
        std::string cookbook;
        std::string file;
        std::string after;
        std::size_t added, skipped;
        const char* message;
    };
    // A record counts as held only when both name and contents match. When records are skipped,
    // the file's trailing tag still follows the records that are kept. A duplicate inside the file
    // is added twice unless the cookbook held it. The message uses singular or plural and leaves
    // out the skip sentence when nothing was skipped.
    const Case cases[] = {
        {"the one record", kOwn + kMiddle, kMiddle, kOwn + kMiddle, 0, 1,
         "0 recipes imported. 1 recipe already in the cookbook was skipped."},
        {"one of three; the trailing tag follows the others", kOwn + kMiddle, kBook,
         kOwn + kMiddle + kFirst + kLast + "[NAMN]\r\n", 2, 1,
         "2 recipes imported. 1 recipe already in the cookbook was skipped."},
        {"the last of three", kLast, kBook, kLast + kFirst + kMiddle + "[NAMN]\r\n", 2, 1,
         "2 recipes imported. 1 recipe already in the cookbook was skipped."},
        {"all three, into a book with a trailing tag", kBook, kBook, kBook, 0, 3,
         "0 recipes imported. 3 recipes already in the cookbook were skipped."},
        {"the same name with other servings", kOwn + kMiddle, otherServings, kOwn + kMiddle + otherServings, 1, 0,
         "1 recipe imported."},
        {"LF line ends", kMiddle, lf, kMiddle, 0, 1,
         "0 recipes imported. 1 recipe already in the cookbook was skipped."},
        {"a file that holds one recipe twice brings both", kOwn, kMiddle + kMiddle, kOwn + kMiddle + kMiddle, 2, 0,
         "2 recipes imported."},
        {"... unless the cookbook held it", kMiddle, kMiddle + kMiddle, kMiddle, 0, 2,
         "0 recipes imported. 2 recipes already in the cookbook were skipped."},
    };
    for (const auto& c : cases) {
        dir.write("BOOK.TXT", c.cookbook);
        dir.write("in.pvx", c.file);
        auto added = ImportExchangeFile(dir.path(), "BOOK.TXT", dir / "in.pvx");
        ASSERT_TRUE(added.ok()) << c.what << ": " << added.error().message;
        EXPECT_EQ(added->added, c.added) << c.what;
        EXPECT_EQ(added->skipped, c.skipped) << c.what;
        EXPECT_EQ(added->message, c.message) << c.what;
        EXPECT_EQ(dir.read("BOOK.TXT"), c.after) << c.what;
    }

    // Four imports of one file add its recipes once.
    dir.write("BOOK.TXT", kOwn);
    dir.write("in.pvx", kBook);
    // The first import adds all three records and the book's trailing tag; each later import skips
    // all three and adds no second tag.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(ImportExchangeFile(dir.path(), "BOOK.TXT", dir / "in.pvx").ok());
    EXPECT_EQ(dir.read("BOOK.TXT"), kOwn + kBook);
}

TEST_F(ExchangeTest, ExportThenImportCarriesTheRecipeWhole)
{
    dir.write("BOOK.TXT", kBook);
    dir.write("OTHER.TXT", kOwn);
    // The exported recipe is the book's first record, which the expectation on kFirst below
    // confirms.
    auto name = WriteExchangeFile(dir.path(), {"BOOK.TXT", "Pannkakor"}, {2005, 6, 7, 8, 9, 10});
    ASSERT_TRUE(name.ok());
    ASSERT_TRUE(ImportExchangeFile(dir.path(), "OTHER.TXT", dir / *name).ok());
    EXPECT_EQ(dir.read("OTHER.TXT"), kOwn + kFirst);
    // Parsing the recipe from both cookbooks gives equal values, so nothing is lost on the round
    // trip.
    EXPECT_EQ(*ReadRecipe(dir.path(), "OTHER.TXT", "Pannkakor"), *ReadRecipe(dir.path(), "BOOK.TXT", "Pannkakor"));
}

TEST_F(ExchangeTest, RefusalsChangeNothing)
{
    struct Case {
        const char* what;
        std::string file;
        std::string message;  // empty: any message
    };
    // A file whose first line is not the name tag gets the fixed message. Structural faults found
    // later get a message that mentions that nothing was imported.
    const Case cases[] = {
        {"first line is another tag", "[PORTIONER]\r\n4\r\n", "Ej en Pottiva-fil"},
        {"zero bytes", "", "Ej en Pottiva-fil"},
        {"a blank line first", "\r\n" + kMiddle, "Ej en Pottiva-fil"},
        {"binary", std::string("\x89PNG\r\n\x1A\n\0\0", 10), "Ej en Pottiva-fil"},
        {"cut short in the method", kMiddle.substr(0, kMiddle.find("[TYP]")), ""},
        {"no dish type line", kMiddle.substr(0, kMiddle.size() - 10), ""},
        {"cut short after the name", "[NAMN]\r\nX\r\n", ""},
        {"a tag out of place", "[NAMN]\r\nX\r\n[TID]\r\n4\r\n[PORTIONER]\r\n5\r\n[IND]\r\n[G\xD6RA]\r\n[TYP]\r\nx\r\n",
         ""},
        {"a record inside the ingredients",
         "[NAMN]\r\nX\r\n[PORTIONER]\r\n\r\n[TID]\r\n\r\n[IND]\r\n[NAMN]\r\nY\r\n[G\xD6RA]\r\n[TYP]\r\nx\r\n", ""},
        {"a stray tag between records", kMiddle + "[TYP]\r\n" + kLast, ""},
        {"a good record, then a cut one", kMiddle + "[NAMN]\r\nZ\r\n[PORTIONER]\r\n", ""},
    };
    // The cookbook ends with a trailing tag, so a partial import that had already removed it would
    // show up in the comparison.
    const std::string before = kOwn + "[NAMN]\r\n";
    for (const auto& c : cases) {
        dir.write("BOOK.TXT", before);
        dir.write("in.pvx", c.file);
        auto added = ImportExchangeFile(dir.path(), "BOOK.TXT", dir / "in.pvx");
        ASSERT_FALSE(added.ok()) << c.what;
        EXPECT_EQ(added.error().code, ErrorCode::Refused) << c.what;
        if (!c.message.empty())
            EXPECT_EQ(added.error().message, c.message) << c.what;
        else
            EXPECT_NE(added.error().message.find("Nothing was imported"), std::string::npos) << c.what;
        EXPECT_EQ(dir.read("BOOK.TXT"), before) << c.what;
    }
    // A missing input file gives FileError, not Refused.
    auto missing = ImportExchangeFile(dir.path(), "BOOK.TXT", dir / "none.pvx");
    EXPECT_EQ(missing.error().code, ErrorCode::FileError);
    EXPECT_EQ(dir.read("BOOK.TXT"), before);
}
