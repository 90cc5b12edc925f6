/*
 * Tests the backup and restore functions of the books module. The Backup fixture gives a program
 * folder holding a one-recipe cookbook and the drink file, plus an empty destination. Restore
 * builds on it: the program files are dated two hours back and their backups, which hold other
 * bytes, one hour back, so the backups are the newer. The failure cases use a simulated full disk,
 * a folder in a file's place and a lock file held with flock. The checks cover the error code,
 * that old copies stay whole, and that no scratch files are left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "books/backup.h"
#include "support/switches.h"
#include "support/tempfolder.h"

namespace pottiva {
namespace {

using namespace std::chrono_literals;
using test::TempFolder;

// Every name in a folder, sorted: shows scratch files that were left behind.
std::vector<std::string> Listing(const fs::path& folder)
{
    // Every entry is listed, hidden names included, so a leftover scratch file of any name makes a
    // comparison fail.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted to keep the comparisons stable.
    std::sort(names.begin(), names.end());
    return names;
}

class Backup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cookbook's name is passed to the functions under test, while "drinkar.txt" is fixed.
        program.write("BOOK2.TXT", "[NAMN]\r\nPancakes\r\n");
        program.write("drinkar.txt", "Mojito\r\n[GLAS]\r\nhighball\r\n");
    }
    // -1 switches the simulated full disk off, so a test that stops before ending it cannot affect
    // the next one.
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
    // The cookbook comes before the drink file; with neither box checked the list is empty.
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
    // The old copy is longer than the new content, so a copy that left the old tail in place would
    // not compare equal.
    dest.write("BOOK2.TXT", "an older backup that is longer than the book itself\r\n");
    dest.write("notes.txt", "kept");
    ASSERT_TRUE(BackupFiles(program.path(), {"BOOK2.TXT", "drinkar.txt"}, dest.path()).ok());
    EXPECT_EQ(dest.read("BOOK2.TXT"), program.read("BOOK2.TXT"));
    EXPECT_EQ(dest.read("drinkar.txt"), program.read("drinkar.txt"));
    EXPECT_EQ(dest.read("notes.txt"), "kept");
    // The listing proves that the unrelated file is kept and that no scratch file is left.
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
    // The destination is never created on demand.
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
    // The copy after the failing one is not attempted.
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
    // The simulated full disk makes the write fail part way through the copy.
    test::DiskFullAfter full(5);
    ASSERT_FALSE(BackupFiles(program.path(), {"BOOK2.TXT"}, dest.path()).ok());
    full.end();
    EXPECT_EQ(dest.read("BOOK2.TXT"), "old copy");
    // The old copy is intact and no partly written file is left next to it.
    EXPECT_EQ(Listing(dest.path()), std::vector<std::string>{"BOOK2.TXT"});
}

TEST_F(Backup, NamesThatLeaveTheProgramFolderAreRefused)
{
    fs::create_directory(dest / "sub");
    // An empty name, a climb to the parent and a name in a subfolder all give Refused, not
    // FileError.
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
    // Copying each file onto itself must not truncate or change it.
    ASSERT_TRUE(BackupFiles(program.path(), {"BOOK2.TXT", "drinkar.txt"}, program.path()).ok());
    EXPECT_EQ(program.read("BOOK2.TXT"), before);
    EXPECT_EQ(Listing(program.path()), (std::vector<std::string>{"BOOK2.TXT", "drinkar.txt"}));
}

// A program folder whose files were written two hours ago, and a backup of
// them made an hour ago that holds other bytes: the backup is the newer.
class Restore : public Backup {
protected:
    void SetUp() override
    {
        Backup::SetUp();
        // The backups hold other bytes than the program files, so a restore can be seen in the
        // contents.
        dest.write("BOOK2.TXT", "[NAMN]\r\nBackup pancakes\r\n");
        dest.write("drinkar.txt", "Backup mojito\r\n[GLAS]\r\nhighball\r\n");
        Age(program / "BOOK2.TXT", 2h);
        Age(program / "drinkar.txt", 2h);
        Age(dest / "BOOK2.TXT", 1h);
        Age(dest / "drinkar.txt", 1h);
        bookBefore = program.read("BOOK2.TXT");
        drinksBefore = program.read("drinkar.txt");
    }
    static void Age(const fs::path& p, std::chrono::hours ago)
    {
        // The modification time is set relative to the file clock's current time.
        fs::last_write_time(p, fs::file_time_type::clock::now() - ago);
    }
    // The program folder as it was, and no scratch file left behind.
    void ExpectUntouched()
    {
        EXPECT_EQ(program.read("BOOK2.TXT"), bookBefore);
        EXPECT_EQ(program.read("drinkar.txt"), drinksBefore);
        ExpectNoScratch();
    }
    void ExpectNoScratch()
    {
        for (const auto& name : Listing(program.path()))
            EXPECT_TRUE(name == "BOOK2.TXT" || name == "drinkar.txt" || name == ".pottiva.lock") << name;
    }

    const std::vector<std::string> both{"BOOK2.TXT", "drinkar.txt"};
    std::string bookBefore;
    std::string drinksBefore;
};

TEST_F(Restore, CopiesTheBackupsBackUnderTheirNames)
{
    auto check = CheckRestore(program.path(), both, dest.path());
    ASSERT_TRUE(check.ok()) << check.error().message;
    // Both backups are newer than the program files, so nothing is reported as newer and Refuse
    // still restores.
    EXPECT_TRUE(check->newer.empty());
    ASSERT_TRUE(RestoreFiles(program.path(), both, dest.path(), IfNewer::Refuse).ok());
    EXPECT_EQ(program.read("BOOK2.TXT"), dest.read("BOOK2.TXT"));
    EXPECT_EQ(program.read("drinkar.txt"), dest.read("drinkar.txt"));
    ExpectNoScratch();

    // A file the program folder has lost comes back; only the named ones move.
    fs::remove(program / "drinkar.txt");
    dest.write("BOOK2.TXT", "another\r\n");
    // Only the named file is restored; the cookbook keeps its earlier restored bytes, although its
    // backup has changed since.
    ASSERT_TRUE(RestoreFiles(program.path(), {"drinkar.txt"}, dest.path(), IfNewer::Refuse).ok());
    EXPECT_EQ(program.read("drinkar.txt"), dest.read("drinkar.txt"));
    EXPECT_EQ(program.read("BOOK2.TXT"), "[NAMN]\r\nBackup pancakes\r\n");

    // Restoring from the program folder itself changes nothing.
    const std::string book = program.read("BOOK2.TXT");
    ASSERT_TRUE(RestoreFiles(program.path(), both, program.path(), IfNewer::Refuse).ok());
    EXPECT_EQ(program.read("BOOK2.TXT"), book);
    ExpectNoScratch();
}

TEST_F(Restore, ANewerFileIsReplacedOnlyWhenConfirmed)
{
    // The cookbook was changed after the backup was made; the drinks were not.
    program.write("BOOK2.TXT", "[NAMN]\r\nPancakes\r\n[NAMN]\r\nWaffles\r\n");
    bookBefore = program.read("BOOK2.TXT");
    auto check = CheckRestore(program.path(), both, dest.path());
    ASSERT_TRUE(check.ok());
    EXPECT_EQ(check->newer, std::vector<std::string>{"BOOK2.TXT"});

    // Refused as a whole: the drinks, which are older, stay as well.
    const auto refused = RestoreFiles(program.path(), both, dest.path(), IfNewer::Refuse);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, ErrorCode::Refused);
    EXPECT_NE(refused.error().message.find("\"BOOK2.TXT\""), std::string::npos) << refused.error().message;
    ExpectUntouched();

    ASSERT_TRUE(RestoreFiles(program.path(), both, dest.path(), IfNewer::Replace).ok());
    EXPECT_EQ(program.read("BOOK2.TXT"), dest.read("BOOK2.TXT"));
    EXPECT_EQ(program.read("drinkar.txt"), dest.read("drinkar.txt"));
}

TEST_F(Restore, AMissingBackupWritesNothing)
{
    // Both a source folder that lacks one backup and a source folder that does not exist give
    // NotFound, from the check and from the restore alike.
    fs::remove(dest / "BOOK2.TXT");
    for (const fs::path& source : {dest.path(), dest / "floppy"}) {
        const auto check = CheckRestore(program.path(), both, source);
        ASSERT_FALSE(check.ok());
        EXPECT_EQ(check.error().code, ErrorCode::NotFound);
        EXPECT_NE(check.error().message.find("\"BOOK2.TXT\""), std::string::npos) << check.error().message;
        const auto r = RestoreFiles(program.path(), both, source, IfNewer::Replace);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().code, ErrorCode::NotFound);
    }
    // A folder in the backup's place is no backup either.
    fs::create_directory(dest / "BOOK2.TXT");
    EXPECT_EQ(RestoreFiles(program.path(), both, dest.path(), IfNewer::Replace).error().code, ErrorCode::NotFound);
    // A name that leaves the program folder is Refused before anything is copied.
    const auto outside = RestoreFiles(program.path(), {"../BOOK2.TXT"}, dest.path(), IfNewer::Replace);
    EXPECT_EQ(outside.error().code, ErrorCode::Refused);
    ExpectUntouched();
}

TEST_F(Restore, WaitsForTheFolderLockAndGivesUpWritingNothing)
{
    // Another process writing to the program folder holds its lock.
    const int fd = ::open((program / ".pottiva.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    {
        // Inside this scope the lock wait is cut to 100 ms, so the failing restore returns
        // quickly.
        test::LockWait shortWait(std::chrono::milliseconds(100));
        const auto r = RestoreFiles(program.path(), both, dest.path(), IfNewer::Replace);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().code, ErrorCode::FileError);
        EXPECT_EQ(r.error().message, kFolderBusyMessage);
        ExpectUntouched();
    }
    ::close(fd);
    // Once the lock is released, the same restore succeeds; Refuse passes because the backups are
    // the newer files.
    EXPECT_TRUE(RestoreFiles(program.path(), both, dest.path(), IfNewer::Refuse).ok());
}

TEST_F(Restore, ACopyThatFailsHalfWayLeavesTheFileWhole)
{
    // Same simulated full disk as in the backup test; a restore that fails part way must leave the
    // program folder as it was.
    test::DiskFullAfter full(5);
    const auto r = RestoreFiles(program.path(), {"BOOK2.TXT"}, dest.path(), IfNewer::Refuse);
    full.end();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, ErrorCode::FileError);
    ExpectUntouched();
}

}  // namespace
}  // namespace pottiva

// Lies outside the namespaces, so the settings types are named in full.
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
