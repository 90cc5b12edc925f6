/*
 * Tests the side files beside the cookbooks: the vocabulary and dish-type lists, one entry per
 * CRLF line, and the picture register, where each name line is followed by its path line.
 */
#include <gtest/gtest.h>

#include "data/sidefiles.h"
#include "support/tempfolder.h"

using namespace pottiva;
using Lines = std::vector<std::string>;

TEST(SideFiles, ListsRoundTripAndAppend)
{
    test::TempFolder dir;
    dir.write("sok.txt", "");
    EXPECT_TRUE(ReadVocabulary(dir.path())->empty());

    // Entries are written as given, duplicates and empty lines included, each ending in CRLF.
    ASSERT_TRUE(WriteVocabulary(dir.path(), {"egg", "egg", "", "milk"}).ok());
    EXPECT_EQ(dir.read("sok.txt"), "egg\r\negg\r\n\r\nmilk\r\n");
    EXPECT_EQ(*ReadVocabulary(dir.path()), (Lines{"egg", "egg", "", "milk"}));

    dir.write("sok.txt", "egg\r\nmilk");  // last line without its end
    // Appending first ends an unended last line, so milk and carrot stay on separate lines.
    ASSERT_TRUE(AppendVocabulary(dir.path(), {"carrot", "dill"}).ok());
    EXPECT_EQ(dir.read("sok.txt"), "egg\r\nmilk\r\ncarrot\r\ndill\r\n");

    ASSERT_TRUE(WriteDishTypes(dir.path(), {"Accessories", "Desserts"}).ok());
    EXPECT_EQ(*ReadDishTypes(dir.path()), (Lines{"Accessories", "Desserts"}));
    // A dish type containing a line break is refused, since it would become two entries.
    EXPECT_EQ(WriteDishTypes(dir.path(), {"Two\nlines"}).error().code, ErrorCode::Refused);
    // The comparison with the built-in types is case-sensitive.
    EXPECT_TRUE(IsOriginalDishType("Hot dish"));
    EXPECT_FALSE(IsOriginalDishType("hot dish"));

    std::filesystem::remove(dir / "typer.txt");
    // Unlike a missing vocabulary, a missing dish-type list is a file error.
    EXPECT_EQ(ReadDishTypes(dir.path()).error().code, ErrorCode::FileError);
    // A missing vocabulary is an empty one; the editor's first write creates it.
    std::filesystem::remove(dir / "sok.txt");
    EXPECT_TRUE(ReadVocabulary(dir.path())->empty());
}

TEST(SideFiles, PictureRegister)
{
    test::TempFolder dir;
    // No register yet: nothing found, and the first entry creates it.
    EXPECT_FALSE(FindPicture(dir.path(), "Soup")->has_value());
    ASSERT_TRUE(RegisterPicture(dir.path(), "Soup", "/pics/soup.jpg").ok());
    ASSERT_TRUE(RegisterPicture(dir.path(), "Stew", "").ok());  // dialog cancelled
    ASSERT_TRUE(RegisterPicture(dir.path(), "Soup", "/pics/second.jpg").ok());
    // Each registration is appended, even for a name already present, and a cancelled choice
    // stores an empty path line.
    EXPECT_EQ(dir.read("bilder.txt"), "Soup\r\n/pics/soup.jpg\r\nStew\r\n\r\nSoup\r\n/pics/second.jpg\r\n");

    EXPECT_EQ(**FindPicture(dir.path(), "Soup"), "/pics/soup.jpg");  // the first entry
    EXPECT_EQ(**FindPicture(dir.path(), "Stew"), "");
    // Names match case for case.
    EXPECT_FALSE(FindPicture(dir.path(), "soup")->has_value());

    // Only the path of the first Soup entry changes, and an unregistered name is NotFound.
    ASSERT_TRUE(ReplacePicture(dir.path(), "Soup", "/pics/new.jpg").ok());
    EXPECT_EQ(dir.read("bilder.txt"), "Soup\r\n/pics/new.jpg\r\nStew\r\n\r\nSoup\r\n/pics/second.jpg\r\n");
    EXPECT_EQ(ReplacePicture(dir.path(), "Cake", "x").error().code, ErrorCode::NotFound);
}

TEST(SideFiles, PictureFileFollowsTheProgramsPathRule)
{
    test::TempFolder dir;
    std::filesystem::create_directory(dir / "pics");
    dir.write("pics/soup.gif", "x");
    dir.write("bilder.txt", "Soup\r\npics\\soup.gif\r\nStew\r\n\r\nTea\r\nmissing\\tea.gif\r\nCake\r\n"
                                + (dir / "pics" / "soup.gif").string() + "\r\n");
    // A relative path with backslashes is read against the given folder when the file is found
    // there, and an absolute path is taken as it is.
    EXPECT_EQ(**FindPictureFile(dir.path(), "Soup"), dir / "pics/soup.gif");
    EXPECT_EQ(**FindPictureFile(dir.path(), "Cake"), dir / "pics" / "soup.gif");
    // An empty path is no picture, not the program folder.
    EXPECT_FALSE(FindPictureFile(dir.path(), "Stew")->has_value());
    EXPECT_FALSE(FindPictureFile(dir.path(), "Bread")->has_value());
    // A file that is not there is named as registered.
    EXPECT_EQ(**FindPictureFile(dir.path(), "Tea"), dir / "missing\\tea.gif");
}

TEST(SideFiles, ReplacingTheLastEntryKeepsEveryLine)
{
    test::TempFolder dir;
    dir.write("bilder.txt", "A\r\na.gif\r\nB\r\nb.gif");
    // Replacing the path of an unended last entry writes it back with a line end and leaves no
    // temporary file.
    ASSERT_TRUE(ReplacePicture(dir.path(), "B", "new.gif").ok());
    EXPECT_EQ(dir.read("bilder.txt"), "A\r\na.gif\r\nB\r\nnew.gif\r\n");
    EXPECT_FALSE(dir.exists("bilder.tmp"));

    // A name on the last line has no path: not found, and setting mends it.
    dir.write("bilder.txt", "A\r\na.gif\r\nB\r\n");
    EXPECT_FALSE(FindPicture(dir.path(), "B")->has_value());
    // SetPicture fills in the path of an existing name and appends an entry for a new one.
    ASSERT_TRUE(SetPicture(dir.path(), "B", "b.gif").ok());
    EXPECT_EQ(dir.read("bilder.txt"), "A\r\na.gif\r\nB\r\nb.gif\r\n");
    ASSERT_TRUE(SetPicture(dir.path(), "C", "c.gif").ok());
    EXPECT_EQ(**FindPicture(dir.path(), "C"), "c.gif");
}
