/*
 * Tests the cookbook catalogue, bocker.txt, whose lines alternate a title and a file name, and
 * pottiva.ini, whose first line names the current book file and whose second holds a flag. Reading
 * marks the current book by exact file name, and lookups by title take the first match. Adding and
 * deleting rewrite the catalogue through a scratch file that must not remain. Adding creates the
 * empty book file, and deleting removes it. A deletion is checked first by the number of books and
 * then by title.
 */
#include <gtest/gtest.h>

#include "data/catalogue.h"
#include "data/session.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

// Three books, with STANDARD.TXT current and each book file present and empty.
struct CatalogueTest : testing::Test {
    test::TempFolder dir;
    void SetUp() override
    {
        dir.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\nMiddle\r\nBOOK2.TXT\r\nLast\r\nBOOK3.TXT\r\n");
        dir.write("pottiva.ini", "STANDARD.TXT\r\n0\r\n");
        for (const char* f : {"STANDARD.TXT", "BOOK2.TXT", "BOOK3.TXT"})
            dir.write(f, "");
    }
};

}  // namespace

TEST_F(CatalogueTest, ReadMarksTheCurrentBook)
{
    struct Case {
        std::string bytes;
        std::string current;
        std::size_t count;
        std::optional<std::string> currentTitle;
    };
    // File names compare case-sensitively, a trailing title without its file is not counted, and
    // an empty catalogue gives no entries and no current title.
    const Case cases[] = {
        {"One\r\nA.TXT\r\nTwo\r\nB.TXT\r\n", "B.TXT", 2, "Two"},
        {"One\r\nA.TXT\r\nTwo\r\nB.TXT\r\n", "b.txt", 2, std::nullopt},  // file names match exactly
        {"One\r\nA.TXT\r\nTwo\r\nB.TXT\r\nOdd\r\n", "A.TXT", 2, "One"},  // odd line ignored
        {"", "A.TXT", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        dir.write("bocker.txt", c.bytes);
        auto cat = ReadCatalogue(dir.path(), c.current);
        ASSERT_TRUE(cat.ok());
        EXPECT_EQ(cat->entries.size(), c.count);
        EXPECT_EQ(cat->currentTitle, c.currentTitle);
    }
    // Without bocker.txt, reading fails with a message naming that file.
    std::filesystem::remove(dir / "bocker.txt");
    auto missing = ReadCatalogue(dir.path(), "A.TXT");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find("bocker.txt"), std::string::npos);
}

TEST_F(CatalogueTest, SameDisplayNamesFindTheFirst)
{
    // Titles match exactly and the first of two equal titles wins, so the lowercase title finds
    // nothing.
    dir.write("bocker.txt", "Twin\r\nA.TXT\r\nTwin\r\nB.TXT\r\n");
    EXPECT_EQ(*FindBookFile(dir.path(), "Twin"), "A.TXT");
    EXPECT_EQ(FindBookFile(dir.path(), "twin").error().code, ErrorCode::NotFound);
    auto chosen = ChooseBook(dir.path(), "Twin");
    ASSERT_TRUE(chosen.ok());
    EXPECT_EQ(*chosen, "A.TXT");
    // ChooseBook writes the chosen file as the first line of pottiva.ini.
    EXPECT_EQ(dir.read("pottiva.ini"), "A.TXT\r\n0\r\n");
    // The tips flag stays as the file holds it.
    dir.write("pottiva.ini", "B.TXT\r\n1\r\n");
    ASSERT_TRUE(ChooseBook(dir.path(), "Twin").ok());
    EXPECT_EQ(dir.read("pottiva.ini"), "A.TXT\r\n1\r\n");
}

// A title on the last line without its file is dropped, so that every
// entry stays a pair and the new book is listed.
TEST_F(CatalogueTest, AddBookAfterALoneTitleKeepsEveryEntryAPair)
{
    // The lone last title is dropped in the rewrite, with its line end or without it.
    for (const std::string lone : {"Lost book", "Lost book\r\n"}) {
        dir.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\n" + lone);
        std::filesystem::remove(dir / "NEW.TXT");
        ASSERT_TRUE(AddBook(dir.path(), "New one", "NEW.TXT").ok());
        EXPECT_EQ(dir.read("bocker.txt"), "Standard\r\nSTANDARD.TXT\r\nNew one\r\nNEW.TXT\r\n");
        EXPECT_EQ(*FindBookFile(dir.path(), "New one"), "NEW.TXT");
        EXPECT_FALSE(dir.exists("bocker.new"));
    }
}

TEST_F(CatalogueTest, AddBook)
{
    const std::string before = dir.read("bocker.txt");
    // A file name already in the folder is refused, and the catalogue stays as it was.
    auto exists = AddBook(dir.path(), "Again", "BOOK2.TXT");
    ASSERT_FALSE(exists.ok());
    EXPECT_EQ(exists.error().message, "This file already exists.");
    EXPECT_EQ(dir.read("bocker.txt"), before);

    // The scratch names: the next rewrite of another file would take the book's place.
    for (const char* bad : {"", "../x.txt", "a/b", "LONGERTHAN12.TXT", "..", "x?.txt", "recept.tmp", "bocker.new",
                            "bilder.tmp", "sok.txt.new"}) {
        // Empty names, path parts, names over 12 characters, characters such as ? and the scratch
        // names are each refused with Refused.
        auto r = AddBook(dir.path(), "Bad", bad);
        EXPECT_EQ(r.error().code, ErrorCode::Refused) << bad;
    }
    EXPECT_EQ(dir.read("bocker.txt"), before);

    // The new pair is appended at the end, and its book file is created empty.
    ASSERT_TRUE(AddBook(dir.path(), "Middle", "BOOK4.TXT").ok());  // a repeated title is fine
    EXPECT_EQ(dir.read("bocker.txt"), before + "Middle\r\nBOOK4.TXT\r\n");
    EXPECT_EQ(dir.read("BOOK4.TXT"), "");
}

TEST_F(CatalogueTest, DeleteMiddleKeepsOrderAndRemovesTheFile)
{
    ASSERT_TRUE(DeleteBook(dir.path(), "Middle").ok());
    EXPECT_EQ(dir.read("bocker.txt"), "Standard\r\nSTANDARD.TXT\r\nLast\r\nBOOK3.TXT\r\n");
    EXPECT_FALSE(dir.exists("BOOK2.TXT"));
    EXPECT_FALSE(dir.exists("bocker.new"));
    EXPECT_TRUE(dir.exists("BOOK3.TXT"));
}

TEST_F(CatalogueTest, DeleteByTitleNotByFileName)
{
    // Here BOOK3.TXT is the title of the entry whose file is BOOK2.TXT. Deletion goes by title, so
    // BOOK2.TXT goes and the later entry whose file is BOOK3.TXT stays.
    dir.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\nBOOK3.TXT\r\nBOOK2.TXT\r\nThird\r\nBOOK3.TXT\r\n");
    ASSERT_TRUE(DeleteBook(dir.path(), "BOOK3.TXT").ok());
    EXPECT_EQ(dir.read("bocker.txt"), "Standard\r\nSTANDARD.TXT\r\nThird\r\nBOOK3.TXT\r\n");
    EXPECT_FALSE(dir.exists("BOOK2.TXT"));
    EXPECT_TRUE(dir.exists("BOOK3.TXT"));
}

TEST_F(CatalogueTest, DeleteRefusalsComeInTheirOrder)
{
    struct Case {
        std::size_t count;
        const char* title;
        const char* message;
    };
    // With one book left, any title is refused on the count alone. With two, the standard book is
    // refused whatever its case, while a longer title beginning with its name is allowed.
    const Case cases[] = {
        {1, "Standard", "One cookbook must remain."},
        {1, "Other", "One cookbook must remain."},
        {2, "STANDARD", "Du f\xC3\xA5r inte ta bort standardboken."},
        {2, "standard", "Du f\xC3\xA5r inte ta bort standardboken."},
        {2, "Standard book", nullptr},
    };
    for (const auto& c : cases) {
        auto r = CheckDeleteBook(c.count, c.title);
        if (c.message == nullptr) {
            EXPECT_TRUE(r.ok()) << c.title;
        } else {
            ASSERT_FALSE(r.ok()) << c.title;
            EXPECT_EQ(r.error().message, c.message);
        }
    }
    const std::string before = dir.read("bocker.txt");
    // DeleteBook runs the same checks, and on refusal it changes neither the catalogue nor the
    // book file.
    EXPECT_EQ(DeleteBook(dir.path(), "Standard").error().code, ErrorCode::Refused);
    EXPECT_EQ(dir.read("bocker.txt"), before);
    EXPECT_TRUE(dir.exists("STANDARD.TXT"));
}

TEST(Catalogue, NewBookDefaults)
{
    // Book n gets the file BOOK(n+1).TXT and the title New book n, so 1 gives BOOK2.TXT.
    EXPECT_EQ(DefaultNewBook(1).file, "BOOK2.TXT");
    EXPECT_EQ(DefaultNewBook(1).title, "New book 1");
    EXPECT_EQ(DefaultNewBook(2).file, "BOOK3.TXT");
    EXPECT_EQ(DefaultNewBook(2).title, "New book 2");
}
