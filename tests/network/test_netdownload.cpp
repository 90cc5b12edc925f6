/*
 * Tests the download helpers: the case-sensitive name check, the merge of a fetched exchange file
 * into a book, which also returns the recipe's ingredient lines, and the choice of ingredient
 * words to offer. The Merge fixture keeps the book folder and the fetched-file folder apart, so a
 * failed merge can be seen to leave the book unchanged.
 */
#include <gtest/gtest.h>

#include "sharing/netdownload.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

const std::string kTea = "[NAMN]\r\nTea\r\n[PORTIONER]\r\n1\r\n[TID]\r\n5\r\n[IND]\r\n1 teabag\r\n[G\xD6RA]\r\n"
                         "Steep.\r\n[TYP]\r\nAccessories\r\n";
// A body with an empty ingredient line, a trailing space, parentheses and a second "[IND]" after
// the method tag, to test how ingredient lines are picked out.
const std::string kBody = "[PORTIONER]\r\n4\r\n[TID]\r\n20\r\n[IND]\r\n2 dl milk\r\n\r\n1 dl milk\r\n3 eggs \r\n"
                          "1 pinch salt (fine)\r\n[G\xD6RA]\r\nWhisk.\r\n[IND]\r\nFry.\r\n[TYP]\r\nDesserts\r\n";
const std::string kFetched = "[NAMN]\r\nPancakes\r\n" + kBody;

struct Merge : testing::Test {
    test::TempFolder dir;
    test::TempFolder net;

    // Every call writes to the same 14-digit file name, overwriting the previous bytes.
    fs::path fetched(const std::string& bytes)
    {
        net.write("19990312153045.pvx", bytes);
        return net / "19990312153045.pvx";
    }
};

}  // namespace

// The name is matched case-sensitively anywhere in the text. An empty name occurs in any non-empty
// text but not in empty text.
TEST(NameOccurs, SubstringOfTheWholeText)
{
    EXPECT_TRUE(NameOccurs(kTea, "Tea"));
    EXPECT_TRUE(NameOccurs(kTea, "teab"));  // inside an ingredient line
    EXPECT_FALSE(NameOccurs(kTea, "tea bag"));
    EXPECT_FALSE(NameOccurs(kTea, "TEA"));
    EXPECT_TRUE(NameOccurs(kTea, ""));  // a cancelled question asks again
    EXPECT_FALSE(NameOccurs("", ""));
}

TEST_F(Merge, TrailingTagAndNewName)
{
    // In the first case the book already ends with "[NAMN]\r\n", whose 8 bytes substr(8) drops
    // from the expected addition. A book whose last line lacks its end gets "\r\n" before the
    // record.
    const struct {
        const char* what;
        std::string book;
        std::string newName;
        std::string added;
    } cases[] = {
        {"a book ending with the name tag gets no second one", kTea + "[NAMN]\r\n", "", kFetched.substr(8)},
        {"a book without it gets the fetched tag", kTea, "", kFetched},
        {"an empty book", "", "", kFetched},
        {"a last line without its line end", kTea.substr(0, kTea.size() - 2), "", "\r\n" + kFetched},
        {"another name replaces the name line", kTea + "[NAMN]\r\n", "Cr\xEApes", "Cr\xEApes\r\n" + kBody},
    };
    for (const auto& c : cases) {
        dir.write("BOOK.TXT", c.book);
        auto lines = MergeDownloadedRecipe(dir.path(), "BOOK.TXT", fetched(kFetched), c.newName);
        ASSERT_TRUE(lines.ok()) << c.what << ": " << lines.error().message;
        EXPECT_EQ(dir.read("BOOK.TXT"), c.book + c.added) << c.what;
        // The ingredient block without its empty line; a method line "[IND]"
        // starts no second block.
        EXPECT_EQ(*lines, (std::vector<std::string>{"2 dl milk", "1 dl milk", "3 eggs ", "1 pinch salt (fine)"}))
            << c.what;
    }
}

TEST_F(Merge, NothingWrittenForABadFetch)
{
    const std::string book = kTea + "[NAMN]\r\n";
    // Each case must fail with a non-empty message and leave the book byte for byte as it was.
    const struct {
        const char* what;
        std::optional<std::string> fetchedBytes;  // none: the file did not arrive
        std::string newName;
    } cases[] = {
        {"did not arrive", std::nullopt, ""},
        {"arrived empty", std::string(), ""},
        {"not an exchange file", std::string("<html>Not found</html>\r\n"), ""},
        {"cut short", kFetched.substr(0, kFetched.size() / 2), ""},
        {"two recipes", kFetched + kTea, ""},
        {"a new name that is a tag", kFetched, "[TYP]"},
        {"a new name with a line break", kFetched, "A\r\nB"},
    };
    for (const auto& c : cases) {
        dir.write("BOOK.TXT", book);
        std::error_code ec;
        // The file is removed first so the "did not arrive" case cannot find bytes left by an
        // earlier case; the error code absorbs a missing file.
        fs::remove(net / "19990312153045.pvx", ec);
        const fs::path path = c.fetchedBytes ? fetched(*c.fetchedBytes) : net / "19990312153045.pvx";
        auto lines = MergeDownloadedRecipe(dir.path(), "BOOK.TXT", path, c.newName);
        ASSERT_FALSE(lines.ok()) << c.what;
        EXPECT_FALSE(lines.error().message.empty());
        EXPECT_EQ(dir.read("BOOK.TXT"), book) << c.what;
    }
}

// A missing book yields NotFound, and the merge does not create it.
TEST_F(Merge, MissingBookIsNotFound)
{
    auto lines = MergeDownloadedRecipe(dir.path(), "GONE.TXT", fetched(kFetched), "");
    ASSERT_FALSE(lines.ok());
    EXPECT_EQ(lines.error().code, ErrorCode::NotFound);
    EXPECT_FALSE(dir.exists("GONE.TXT"));
}

TEST(DownloadedIngredientWords, OfferedWords)
{
    // The words come out lowercased, in line order and with repeats kept. A word the vocabulary
    // holds, in any case, is dropped, and each line gives its last word before any parenthesis,
    // trailing spaces ignored.
    const std::vector<std::string> vocabulary = {"Eggs", "salt", "flour"};
    const std::vector<std::string> lines = {"2 dl milk",      "1 dl MILK", "3 eggs",    "1 pinch salt (fine)",
                                            "a line ending ", "Butter",    "2 dl Flour"};
    // "salt (fine)" names salt; the line ending in a space still names its ingredient.
    EXPECT_EQ(DownloadedIngredientWords(lines, vocabulary),
              (std::vector<std::string>{"milk", "milk", "ending", "butter"}));
    EXPECT_TRUE(DownloadedIngredientWords({}, vocabulary).empty());
}
