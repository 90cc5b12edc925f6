#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "books/backup.h"
#include "support/switches.h"
#include "support/tempfolder.h"

namespace pottiva {
namespace {

using test::TempFolder;

// Every name in a folder, sorted: shows scratch files that were left behind.
std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Backup : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.write("BOOK2.TXT", "[NAMN]\r\nPancakes\r\n");
        program.write("drinkar.txt", "Mojito\r\n[GLAS]\r\nhighball\r\n");
    }
    void TearDown() override { SimulateDiskFullAfterForTesting(-1); }

    TempFolder program;
    TempFolder dest;
};

TEST(BackupSelectionTest, CookbookFirstThenDrinks)
{
    struct Case {
        bool recipes;
        bool drinks;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {true, true, {"BOOK2.TXT", "drinkar.txt"}},
        {true, false, {"BOOK2.TXT"}},
        {false, true, {"drinkar.txt"}},
        {false, false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupSelection("BOOK2.TXT", c.recipes, c.drinks), c.names) << c.recipes << c.drinks;
}

TEST_F(Backup, CopiesBothFilesUnderTheirNamesAndOverwritesAnOldCopy)
{
    dest.write("BOOK2.TXT", "an older backup that is longer than the book itself\r\n");
    dest.write("notes.txt", "kept");
    ASSERT_TRUE(BackupFiles(program.path(), {"BOOK2.TXT", "drinkar.txt"}, dest.path()).ok());
    EXPECT_EQ(dest.read("BOOK2.TXT"), program.read("BOOK2.TXT"));
    EXPECT_EQ(dest.read("drinkar.txt"), program.read("drinkar.txt"));
    EXPECT_EQ(dest.read("notes.txt"), "kept");
    EXPECT_EQ(Listing(dest.path()), (std::vector<std::string>{"BOOK2.TXT", "drinkar.txt", "notes.txt"}));
}

TEST_F(Backup, FolderGivenWithATrailingSeparator)
{
    // A drive's root folder comes with its separator already at the end.
    const fs::path withSlash = dest.path().string() + "/";
    ASSERT_TRUE(BackupFiles(program.path(), {"BOOK2.TXT"}, withSlash).ok());
    EXPECT_EQ(dest.read("BOOK2.TXT"), program.read("BOOK2.TXT"));
}

TEST_F(Backup, MissingDestinationFolderFails)
{
    const fs::path missing = dest / "floppy";
    const auto r = BackupFiles(program.path(), {"BOOK2.TXT", "drinkar.txt"}, missing);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, ErrorCode::FileError);
    EXPECT_FALSE(fs::exists(missing));
    // A plain file is no folder either.
    dest.write("floppy", "");
    EXPECT_FALSE(BackupFiles(program.path(), {"drinkar.txt"}, missing).ok());
}

TEST_F(Backup, StopsAtTheFailingCopyAndKeepsTheCopiesBeforeIt)
{
    program.write("A.TXT", "a\r\n");
    program.write("C.TXT", "c\r\n");
    // Nothing can replace a folder of the same name.
    fs::create_directory(dest / "BOOK2.TXT");
    const auto r = BackupFiles(program.path(), {"A.TXT", "BOOK2.TXT", "C.TXT"}, dest.path());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(dest.read("A.TXT"), "a\r\n");
    EXPECT_TRUE(fs::is_directory(dest / "BOOK2.TXT"));
    EXPECT_FALSE(dest.exists("C.TXT"));
    EXPECT_EQ(Listing(dest.path()), (std::vector<std::string>{"A.TXT", "BOOK2.TXT"}));
}

TEST_F(Backup, MissingSourceFailsAndLeavesTheOldCopy)
{
    dest.write("GONE.TXT", "old copy");
    const auto r = BackupFiles(program.path(), {"GONE.TXT", "drinkar.txt"}, dest.path());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(dest.read("GONE.TXT"), "old copy");
    EXPECT_FALSE(dest.exists("drinkar.txt"));
}

TEST_F(Backup, CopyThatFailsHalfWayLeavesTheOldCopyWhole)
{
    dest.write("BOOK2.TXT", "old copy");
    test::DiskFullAfter full(5);
    ASSERT_FALSE(BackupFiles(program.path(), {"BOOK2.TXT"}, dest.path()).ok());
    full.end();
    EXPECT_EQ(dest.read("BOOK2.TXT"), "old copy");
    EXPECT_EQ(Listing(dest.path()), std::vector<std::string>{"BOOK2.TXT"});
}

TEST_F(Backup, NamesThatLeaveTheProgramFolderAreRefused)
{
    fs::create_directory(dest / "sub");
    for (const std::string name : {"", "../BOOK2.TXT", "sub/BOOK2.TXT"}) {
        const auto r = CopyForBackup(program.path(), name, dest / "sub");
        ASSERT_FALSE(r.ok()) << name;
        EXPECT_EQ(r.error().code, ErrorCode::Refused) << name;
    }
    EXPECT_EQ(Listing(dest / "sub"), std::vector<std::string>{});
}

TEST_F(Backup, BackupIntoTheProgramFolderKeepsTheFiles)
{
    const std::string before = program.read("BOOK2.TXT");
    ASSERT_TRUE(BackupFiles(program.path(), {"BOOK2.TXT", "drinkar.txt"}, program.path()).ok());
    EXPECT_EQ(program.read("BOOK2.TXT"), before);
    EXPECT_EQ(Listing(program.path()), (std::vector<std::string>{"BOOK2.TXT", "drinkar.txt"}));
}

}  // namespace
}  // namespace pottiva

TEST(BackupDrive, TheNamedFolderElseTheHomeFolder)
{
    pottiva::Settings named;
    named.floppyFolder = "/mnt/stick";
    EXPECT_EQ(BackupDriveFolder(named), std::filesystem::path("/mnt/stick"));
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(BackupDriveFolder(pottiva::Settings{}), std::filesystem::path(home));
    // The shipped settings leave it to the home folder.
    EXPECT_TRUE(pottiva::LoadSettings(POTTIVA_ASSETS_DIR)->floppyFolder.empty());
}
