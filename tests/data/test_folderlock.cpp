/*
 * Tests the program-folder write lock and the one-program-per-folder lock, both of which rest on
 * flock over a lock file in the folder. HeldElsewhere and Free open the lock file anew to act as
 * another process, because a flock lock belongs to an open file description. LockTest fills a
 * small folder with a cookbook and its side files, and it shortens the lock wait to 150 ms with a
 * counting waiter. Each writer in kWriters runs first against a held lock: it must wait, fail with
 * the busy message and change no byte. It then runs against a free lock, where it must succeed and
 * leave the lock free.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "data/catalogue.h"
#include "data/folderlock.h"
#include "data/recipebook.h"
#include "data/session.h"
#include "data/sidefiles.h"
#include "exchange/exchangefile.h"
#include "exchange/mealmaster.h"
#include "support/records.h"
#include "support/tempfolder.h"

using namespace pottiva;
using namespace std::chrono_literals;

namespace {

Recipe MakeRecipe(std::string name)
{
    return Recipe{std::move(name), "4", "45", {"2 dl milk"}, {"Stir."}, "Hot dish"};
}

std::string Rec(const std::string& name)
{
    return test::Rec(MakeRecipe(name));
}

// The lock as another process holds it: its own open file description.
class HeldElsewhere {
public:
    // O_CREAT makes the lock file if it is missing. LOCK_NB makes the constructor throw at once
    // rather than block when the lock is taken, so a test cannot hang here.
    explicit HeldElsewhere(const fs::path& file) : m_fd(::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644))
    {
        if (m_fd < 0 || ::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
            throw std::runtime_error("the test could not take the lock");
    }
    // Closing the descriptor releases the flock, which is how a test lets the other holder go.
    ~HeldElsewhere() { ::close(m_fd); }
    HeldElsewhere(const HeldElsewhere&) = delete;
    HeldElsewhere& operator=(const HeldElsewhere&) = delete;

private:
    int m_fd;
};

// Whether some other open file description could take the lock now.
bool Free(const fs::path& file)
{
    // A fresh open gives a separate description, so a lock this process holds through another
    // descriptor still counts as taken. A successful try is released again by the close, and the
    // file is created if missing.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

struct CountingWaiter final : LockWaiter {
    int starts = 0;
    int ends = 0;
    // Runs when a wait starts: the other holder letting go at that moment.
    std::function<void()> onStart;
    // The tests read these counts to tell whether a writer waited for the lock at all, and how
    // often.
    void started() override
    {
        ++starts;
        if (onStart)
            onStart();
    }
    void finished() override { ++ends; }
};

// Every file of the folder with its bytes.
std::map<std::string, std::string> Snapshot(const test::TempFolder& dir)
{
    std::map<std::string, std::string> files;
    // Only the folder's top level is read, which holds every file the writers touch and the lock
    // file itself.
    for (const auto& e : fs::directory_iterator(dir.path()))
        files[e.path().filename().string()] = dir.read(e.path().filename().string());
    return files;
}

struct LockTest : testing::Test {
    test::TempFolder dir;
    CountingWaiter waiter;

    void SetUp() override
    {
        // Lines end in CRLF. bocker.txt pairs each book's name with its file, and pottiva.ini
        // holds the chosen book file and a flag. typer.txt, sok.txt and bilder.txt hold the dish
        // types, vocabulary and picture list that the writers below change.
        dir.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\nSommar\r\nB2.TXT\r\n");
        dir.write("pottiva.ini", "STANDARD.TXT\r\n0\r\n");
        dir.write("STANDARD.TXT", Rec("Apple pie") + Rec("Beef stew") + Rec("Carrot soup"));
        dir.write("B2.TXT", "");
        dir.write("typer.txt", "Hot dish\r\n");
        dir.write("sok.txt", "milk\r\n");
        dir.write("bilder.txt", "Apple pie\r\napple.gif\r\n");
        // A 150 ms wait keeps the busy cases quick. TearDown sets the default wait back before the
        // fixture, and with it this waiter, is destroyed.
        SetFolderLockWait(150ms, &waiter);
    }
    void TearDown() override { SetFolderLockWait(kDefaultFolderLockWait); }

    fs::path lockFile() const { return dir / std::string(kFolderLockFile); }
};

// Every writer of a program-folder file, each valid as it stands.
const std::pair<const char*, std::function<Result<void>(const fs::path&)>> kWriters[] = {
    {"append recipe", [](const fs::path& f) { return AppendRecipe(f, "STANDARD.TXT", MakeRecipe("Dumplings")); }},
    {"delete recipe", [](const fs::path& f) { return DeleteRecipe(f, "STANDARD.TXT", "Beef stew"); }},
    {"replace recipe",
     [](const fs::path& f) { return ReplaceRecipe(f, "STANDARD.TXT", "Apple pie", MakeRecipe("Apple tart")); }},
    {"copy recipe",
     [](const fs::path& f) {
         return CopyRecipeLines(f, {"STANDARD.TXT", "Carrot soup"}, "OUT.TXT");
     }},
    {"add book", [](const fs::path& f) { return AddBook(f, "Vinter", "B3.TXT"); }},
    {"choose book",
     [](const fs::path& f) {
         auto r = ChooseBook(f, "Sommar");
         // ChooseBook returns a value rather than Result<void>, so its error is carried over and
         // its value dropped to fit the table's type.
         return r ? Result<void>() : Result<void>(r.error());
     }},
    {"delete book", [](const fs::path& f) { return DeleteBook(f, "Sommar"); }},
    {"session",
     [](const fs::path& f) {
         return WriteSession(f, SessionSettings{"B2.TXT", true});
     }},
    {"dish types",
     [](const fs::path& f) {
         return WriteDishTypes(f, {"Hot dish", "Soup"});
     }},
    {"vocabulary",
     [](const fs::path& f) {
         return WriteVocabulary(f, {"milk", "flour"});
     }},
    {"append vocabulary", [](const fs::path& f) { return AppendVocabulary(f, {"egg"}); }},
    {"register picture", [](const fs::path& f) { return RegisterPicture(f, "Beef stew", "beef.gif"); }},
    {"replace picture", [](const fs::path& f) { return ReplacePicture(f, "Apple pie", "pie.gif"); }},
    {"set picture", [](const fs::path& f) { return SetPicture(f, "Carrot soup", "carrot.gif"); }},
};

}  // namespace

TEST_F(LockTest, EveryWriterWaitsThenGivesUpWritingNothing)
{
    for (const auto& [what, write] : kWriters) {
        SCOPED_TRACE(what);
        // A fresh holder for each writer, released at the end of the iteration, so every writer
        // meets the lock taken.
        HeldElsewhere other(lockFile());
        // The holder has already created the lock file, so it appears in both snapshots and cannot
        // make them differ.
        const auto before = Snapshot(dir);
        // Resetting the waiter zeroes both counts and leaves onStart empty, so nothing lets go
        // during the wait.
        waiter = {};
        const auto start = std::chrono::steady_clock::now();
        const auto r = write(dir.path());
        const auto waited = std::chrono::steady_clock::now() - start;
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().code, ErrorCode::FileError);
        EXPECT_EQ(r.error().message, "The program folder is busy: another Pottiva is writing to it.");
        // The writer must wait out the whole 150 ms before giving up, not fail at its first try.
        EXPECT_GE(waited, 150ms);
        EXPECT_EQ(Snapshot(dir), before);
        // Exactly one wait, reported as both started and finished even though it ended in failure.
        EXPECT_EQ(waiter.starts, 1);
        EXPECT_EQ(waiter.ends, 1);
    }
    // The same writers go through once the other process lets go, without a wait.
    for (const auto& [what, write] : kWriters) {
        waiter = {};
        EXPECT_TRUE(write(dir.path()).ok()) << what;
        // No wait starts on a free lock, and the lock must be free again after each writer, so no
        // writer keeps it.
        EXPECT_EQ(waiter.starts, 0) << what;
        EXPECT_TRUE(Free(lockFile())) << what;
    }
    // The bytes follow from the table order: Dumplings is appended, Beef stew deleted, and Apple
    // pie replaced by Apple tart in its own place.
    EXPECT_EQ(dir.read("STANDARD.TXT"), Rec("Apple tart") + Rec("Carrot soup") + Rec("Dumplings"));
    // ChooseBook picked Sommar's file B2.TXT, and the session writer, which runs after it, stored
    // B2.TXT with the flag set.
    EXPECT_EQ(dir.read("pottiva.ini"), "B2.TXT\r\n1\r\n");
}

TEST_F(LockTest, AWriterWaitsForTheHolderToFinish)
{
    auto other = std::make_unique<HeldElsewhere>(lockFile());
    SetFolderLockWait(5s, &waiter);
    // The holder sits behind a pointer so the start hook can destroy it, releasing the lock just
    // as the wait begins. The five-second limit is far beyond that, so the append must succeed
    // after one wait.
    waiter.onStart = [&] { other.reset(); };
    const auto r = AppendRecipe(dir.path(), "STANDARD.TXT", MakeRecipe("Dumplings"));
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(waiter.starts, 1);
    EXPECT_EQ(waiter.ends, 1);
    EXPECT_EQ(dir.read("STANDARD.TXT"), Rec("Apple pie") + Rec("Beef stew") + Rec("Carrot soup") + Rec("Dumplings"));
}

// The imports read the cookbook's last line to decide the first start tag:
// another writer appending in between would leave a record without its tag.
TEST_F(LockTest, ImportsWaitThenGiveUpWritingNothing)
{
    dir.write("IN.PVX", Rec("Eel pie"));
    dir.write("in.mmf", "---------- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Fig jam\r\n"
                        "      Yield: 4 servings\r\n\r\n      1 kg Figs\r\n\r\n  Boil.\r\n-----\r\n");
    const std::string book = dir.read("STANDARD.TXT");
    {
        HeldElsewhere other(lockFile());
        const auto pvx = ImportExchangeFile(dir.path(), "STANDARD.TXT", dir / "IN.PVX");
        ASSERT_FALSE(pvx.ok());
        EXPECT_EQ(pvx.error().message, kFolderBusyMessage);
        // This import reports a busy folder inside its result rather than as an error: a
        // WriteFailed end, nothing imported, and the busy text in its message.
        const auto mm = ImportMealMaster(dir.path(), "STANDARD.TXT", dir / "in.mmf");
        ASSERT_TRUE(mm.ok()) << mm.error().message;
        EXPECT_EQ(mm->end, MealMasterEnd::WriteFailed);
        EXPECT_EQ(mm->imported, 0u);
        EXPECT_NE(mm->message.find(std::string(kFolderBusyMessage)), std::string::npos) << mm->message;
        // Neither import changed the cookbook while the lock was held.
        EXPECT_EQ(dir.read("STANDARD.TXT"), book);
    }
    ASSERT_TRUE(ImportExchangeFile(dir.path(), "STANDARD.TXT", dir / "IN.PVX").ok());
    const auto mm = ImportMealMaster(dir.path(), "STANDARD.TXT", dir / "in.mmf");
    ASSERT_TRUE(mm.ok());
    EXPECT_EQ(mm->imported, 1u);
    EXPECT_TRUE(Free(lockFile()));
    // The second import writes its recipe with the cookbook's section tags, servings padded with
    // blanks, a time of 0 and the type Imported.
    EXPECT_EQ(dir.read("STANDARD.TXT"),
              book + Rec("Eel pie")
                  + "[NAMN]\r\nFig jam\r\n[PORTIONER]\r\n 4 \r\n[TID]\r\n0\r\n[IND]\r\n1 kg Figs\r\n\r\n"
                    "[G\xD6RA]\r\nBoil.\r\n[TYP]\r\nImported\r\n");
}

TEST_F(LockTest, NestedOperationsOfOneThreadShareTheLockOtherThreadsWait)
{
    {
        // The outer guard takes the lock. Writers later on this thread, even through a differently
        // spelled path to the same folder, must reuse that lock rather than wait on it.
        auto outer = FolderLock::acquire(dir.path());
        ASSERT_TRUE(outer.ok());
        ASSERT_TRUE(outer->held());
        EXPECT_FALSE(Free(lockFile()));
        // The same folder by another spelling is the same lock.
        const fs::path again = dir.path() / "." / ".." / dir.path().filename();
        ASSERT_TRUE(AppendRecipe(again, "STANDARD.TXT", MakeRecipe("Dumplings")).ok());
        ASSERT_TRUE(ChooseBook(dir.path(), "Sommar").ok());  // writes the session inside
        EXPECT_FALSE(Free(lockFile())) << "an inner guard let go of the outer one's lock";

        Result<void> fromThread;
        // A writer on another thread of this same process is still refused and leaves typer.txt
        // untouched, so sharing is per thread.
        std::thread other([&] { fromThread = WriteDishTypes(dir.path(), {"Soup"}); });
        other.join();
        ASSERT_FALSE(fromThread.ok());
        EXPECT_EQ(fromThread.error().message, kFolderBusyMessage);
        EXPECT_EQ(dir.read("typer.txt"), "Hot dish\r\n");
    }
    // With the outer guard gone, the lock is free and the same write goes through.
    EXPECT_TRUE(Free(lockFile()));
    EXPECT_TRUE(WriteDishTypes(dir.path(), {"Soup"}).ok());
}

// The lock goes with the process that held it: a killed writer blocks nobody.
TEST_F(LockTest, AKilledHolderLeavesNoLockBehind)
{
    // Each lock file is taken in turn by a forked child that sleeps until it is killed.
    for (const auto name : {kFolderLockFile, kInstanceLockFile}) {
        SCOPED_TRACE(std::string(name));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child can block on LOCK_EX because nothing else holds the lock. It leaves with
            // _exit so the forked copy of the test runner runs no exit handlers.
            const int fd = ::open((dir / std::string(name)).c_str(), O_RDONLY | O_CREAT, 0644);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            (void)::write(ready[1], "x", 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        // The child writes its byte only after flock succeeds, so the parent goes on only once the
        // lock is held. The parent has closed its own write end, so a child that exits early makes
        // the read return 0 instead of hanging.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);

        if (name == kFolderLockFile) {
            const auto r = AppendVocabulary(dir.path(), {"egg"});
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error().message, kFolderBusyMessage);
        } else {
            EXPECT_EQ(InstanceLock(dir.path()).state(), InstanceLock::State::InUse);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The lock file stays on disk after the kill; only the lock went with the process, so the
        // file's presence does not mean busy.
        EXPECT_TRUE(dir.exists(std::string(name)));
        if (name == kFolderLockFile) {
            waiter = {};
            EXPECT_TRUE(AppendVocabulary(dir.path(), {"egg"}).ok());
            EXPECT_EQ(waiter.starts, 0);
        } else {
            EXPECT_EQ(InstanceLock(dir.path()).state(), InstanceLock::State::Held);
        }
    }
    // Only one egg appears, because the attempt made while the child held the lock wrote nothing.
    EXPECT_EQ(dir.read("sok.txt"), "milk\r\negg\r\n");
}

TEST_F(LockTest, OneRunningProgramPerFolderIsKnown)
{
    {
        // The first InstanceLock holds the lock for its lifetime. A second one, opening the file
        // anew, reports InUse even in the same process.
        const InstanceLock first(dir.path());
        EXPECT_EQ(first.state(), InstanceLock::State::Held);
        EXPECT_EQ(InstanceLock(dir.path()).state(), InstanceLock::State::InUse);
        // The running program does not keep writers out.
        EXPECT_TRUE(AppendVocabulary(dir.path(), {"egg"}).ok());
    }
    EXPECT_EQ(InstanceLock(dir.path()).state(), InstanceLock::State::Held);
    // A folder that does not exist cannot hold the lock file, which gives Unavailable rather than
    // either of the other answers.
    EXPECT_EQ(InstanceLock(dir / "missing").state(), InstanceLock::State::Unavailable);
}

// A folder that cannot hold the lock file gives the writer's own message.
TEST_F(LockTest, AMissingFolderIsReportedAsBefore)
{
    const fs::path missing = dir / "missing";
    auto lock = FolderLock::acquire(missing);
    ASSERT_TRUE(lock.ok());
    // acquire succeeds without holding anything, so the writer goes on and reports its own error.
    // The folder must not be created along the way.
    EXPECT_FALSE(lock->held());
    const auto r = AppendRecipe(missing, "STANDARD.TXT", MakeRecipe("Dumplings"));
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message, kFolderBusyMessage);
    EXPECT_FALSE(fs::exists(missing));
}

// A rewrite killed half way leaves its scratch file; the next rewrite starts
// it afresh, so none of the old bytes reach the file, and readers never look
// at it.
TEST_F(LockTest, LeftoverScratchFilesNeverReachTheFiles)
{
    // The junk begins like a record, so any of its bytes reaching a file would show, and at 100000
    // bytes it is larger than any file here.
    const std::string junk = "[NAMN]\r\nHalf written\r\n" + std::string(100000, 'x');
    for (const char* scratch :
         {"recept.tmp", "bocker.new", "bilder.tmp", "sok.txt.new", "typer.txt.new", "pottiva.ini.new"})
        dir.write(scratch, junk);
    // Reading ignores the scratch files and finds only the three recipes of STANDARD.TXT.
    EXPECT_EQ(*ReadRecipeNames(dir.path(), "STANDARD.TXT"),
              (std::vector<std::string>{"Apple pie", "Beef stew", "Carrot soup"}));

    ASSERT_TRUE(DeleteRecipe(dir.path(), "STANDARD.TXT", "Beef stew").ok());
    ASSERT_TRUE(DeleteBook(dir.path(), "Sommar").ok());
    ASSERT_TRUE(ReplacePicture(dir.path(), "Apple pie", "pie.gif").ok());
    ASSERT_TRUE(WriteVocabulary(dir.path(), {"flour"}).ok());
    ASSERT_TRUE(WriteDishTypes(dir.path(), {"Soup"}).ok());
    ASSERT_TRUE(WriteSession(dir.path(), SessionSettings{"STANDARD.TXT", true}).ok());

    EXPECT_EQ(dir.read("STANDARD.TXT"), Rec("Apple pie") + Rec("Carrot soup"));
    EXPECT_EQ(dir.read("bocker.txt"), "Standard\r\nSTANDARD.TXT\r\n");
    EXPECT_EQ(dir.read("bilder.txt"), "Apple pie\r\npie.gif\r\n");
    EXPECT_EQ(dir.read("sok.txt"), "flour\r\n");
    EXPECT_EQ(dir.read("typer.txt"), "Soup\r\n");
    EXPECT_EQ(dir.read("pottiva.ini"), "STANDARD.TXT\r\n1\r\n");
    // Each rewrite removes its scratch file afterwards, leaving none behind.
    for (const char* scratch :
         {"recept.tmp", "bocker.new", "bilder.tmp", "sok.txt.new", "typer.txt.new", "pottiva.ini.new"})
        EXPECT_FALSE(dir.exists(scratch)) << scratch;
}
