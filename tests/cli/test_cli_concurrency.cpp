/*
 * Starts the real pottiva-cli as separate processes through posix_spawn, with standard input from
 * a file or /dev/null, standard output thrown away and standard error kept in a file for each run.
 * The first test starts eight commands at once in each of eight rounds against one large book,
 * notes which of them exited 0, and rebuilds the whole file that those runs alone must have
 * produced. The second test holds the folder lock itself and checks that the program waits, gives
 * up with exit 3 and leaves the book alone. Once the lock is released, the same add goes through.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/folderlock.h"
#include "data/recipebook.h"
#include "support/records.h"
#include "support/tempfolder.h"

using namespace pottiva;

// Passed to posix_spawn so that each child gets the test's own environment.
extern char** environ;

namespace {

// One run of the real pottiva-cli, started and not yet waited for.
class CliRun {
public:
    // The child starts here and runs beside the test until wait(). The folder always comes as
    // --folder before the command's own arguments. A failed spawn leaves m_pid at -1, so wait()
    // returns -1 and the status check reports it.
    CliRun(const fs::path& folder, const std::vector<std::string>& args, const fs::path& input, fs::path errFile)
        : m_errFile(std::move(errFile))
    {
        std::vector<std::string> argv = {POTTIVA_CLI_EXE, "--folder", folder.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        // These pointers point into the strings of argv, which must stay alive until posix_spawn
        // has returned. The array must end with a null pointer.
        std::vector<char*> raw;
        for (auto& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // An empty path gives the child /dev/null, so a command that reads standard input sees end
        // of file at once.
        posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // The file is truncated so that err() shows only this run's messages.
        posix_spawn_file_actions_addopen(&actions, 2, m_errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&m_pid, raw[0], &actions, nullptr, raw.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    // The exit status, or -1 when it did not exit normally.
    int wait()
    {
        // No child is left to reap after a failed spawn or after an earlier wait().
        if (m_pid < 0)
            return -1;
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        // Cleared so that a second call returns -1 and does not call waitpid again.
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The whole file is read on each call, so it is complete only after wait() has returned.
    std::string err() const
    {
        std::ifstream f(m_errFile, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

private:
    pid_t m_pid = -1;
    fs::path m_errFile;
};

// The tests compare the whole of standard error with this text, so any other output on a busy exit
// counts as a failure.
const std::string kBusy = "pottiva-cli: The program folder is busy: another Pottiva is writing to it.\n";

// Builds the same recipe for the same arguments each time. For variant 9, servings are "4" (2 + 9
// % 7) and the time is "19" (10 + 9 % 90). The six ingredient lines are numbered 63 to 68 (9 × 7 +
// i).
Recipe MakeRecipe(const std::string& name, int variant)
{
    Recipe r{name, std::to_string(2 + variant % 7), std::to_string(10 + variant % 90), {}, {}, "Hot dish"};
    for (int i = 0; i < 6; ++i)
        r.ingredients.push_back(std::to_string(i + 1) + " dl ingredient " + std::to_string(variant * 7 + i));
    for (int i = 0; i < 4; ++i)
        r.method.push_back("Step " + std::to_string(i + 1) + " of " + name + ": stir, wait and taste again.");
    return r;
}

using test::Rec;

// The tagged layout the CLI reads on standard input.
std::string Input(const Recipe& r)
{
    // Lines end in a bare LF. Each header is followed by its value, or by one line for each list
    // entry.
    std::string s = "[NAMN]\n" + r.name + "\n[PORTIONER]\n" + r.servings + "\n[TID]\n" + r.time + "\n[IND]\n";
    for (const auto& l : r.ingredients)
        s += l + "\n";
    s += "[G\xC3\x96RA]\n";
    for (const auto& l : r.method)
        s += l + "\n";
    return s + "[TYP]\n" + r.type + "\n";
}

// The number is padded with zeros to five digits: 42 gives "Recipe 00042". This keeps every name
// the same length and different from every other.
std::string Name(int i)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "Recipe %05d", i);
    return buf;
}

}  // namespace

// Deletes and replaces rewrite a cookbook of a few megabytes while appends
// run beside them, round after round. Whatever exited 0 happened, exactly:
// the book ends as the original with every reported delete and replace made
// in place and every reported append at the end, byte for byte.
TEST(CliConcurrency, ParallelWritersLoseNothingThatWasReportedDone)
{
    // The program works in dir. The inputs and error files go in work, so they never show up among
    // the book's files.
    test::TempFolder dir;
    test::TempFolder work;
    constexpr int kRecipes = 8000;
    std::vector<Recipe> original;
    std::string bytes;
    for (int i = 0; i < kRecipes; ++i) {
        original.push_back(MakeRecipe(Name(i), i));
        bytes += Rec(original.back());
    }
    // At 8000 records the book passes three million bytes, so each delete and replace rewrites a
    // large file while the appends run.
    ASSERT_GT(bytes.size(), 3'000'000u);
    dir.write("BIG.TXT", bytes);
    // The book list and pottiva.ini both name BIG.TXT, so commands given without --book act on it.
    dir.write("bocker.txt", "Big\r\nBIG.TXT\r\n");
    dir.write("pottiva.ini", "BIG.TXT\r\n0\r\n");

    constexpr int kRounds = 8;
    constexpr int kAppends = 5;
    std::vector<bool> deleted(kRecipes, false);
    // Only runs that exit 0 are entered in these three records. The expected file is built from
    // them alone.
    std::map<int, Recipe> replaced;  // by original index
    std::map<std::string, Recipe> appended;
    // Each delete or replace moves next on by 97: round 0 deletes 1 and 98 and replaces 195.
    // Twenty-four targets end at 1 + 23 × 97 = 2232, so every target exists and none comes twice.
    // A run that was refused is not tried again.
    int next = 1;
    int done = 0;
    for (int round = 0; round < kRounds; ++round) {
        struct Job {
            std::unique_ptr<CliRun> run;
            char kind;  // 'd'elete, 'r'eplace, 'a'ppend
            int index;
            Recipe recipe;
        };
        std::vector<Job> jobs;
        const auto input = [&](const std::string& tag, const Recipe& r) {
            const fs::path p = work / (tag + ".in");
            work.write(tag + ".in", Input(r));
            return p;
        };
        // The round's prefix keeps each round's input and error files apart.
        const std::string prefix = "r" + std::to_string(round);
        // The rewrites first, as a user would start a delete and then the appends.
        for (int k = 0; k < 2; ++k, next += 97) {
            jobs.push_back({std::make_unique<CliRun>(dir.path(), std::vector<std::string>{"delete", Name(next)},
                                                     fs::path(), work / (prefix + "d" + std::to_string(k))),
                            'd',
                            next,
                            {}});
        }
        // The replacement carries a new name and different content, so a replace that took effect
        // shows in the bytes.
        const Recipe renamed = MakeRecipe("Renamed " + std::to_string(round), 100000 + round);
        jobs.push_back({std::make_unique<CliRun>(dir.path(), std::vector<std::string>{"replace", Name(next)},
                                                 input(prefix + "rep", renamed), work / (prefix + "r")),
                        'r', next, renamed});
        next += 97;
        for (int k = 0; k < kAppends; ++k) {
            // The content repeats from round to round, but the name carries both the round and k,
            // so the names in appended never clash.
            const Recipe added = MakeRecipe("Added " + std::to_string(round) + "-" + std::to_string(k), 200000 + k);
            jobs.push_back({std::make_unique<CliRun>(dir.path(), std::vector<std::string>{"add"},
                                                     input(prefix + "a" + std::to_string(k), added),
                                                     work / (prefix + "a" + std::to_string(k))),
                            'a', 0, added});
        }
        // All eight processes are already running, so the order of the waits does not change how
        // they overlap.
        for (auto& job : jobs) {
            const int status = job.run->wait();
            ASSERT_TRUE(status == 0 || status == 3) << "exit " << status << ": " << job.run->err();
            // A busy exit must print only the busy message. The job is then left out of the
            // expectation, which means the test relies on it having changed nothing.
            if (status == 3) {
                EXPECT_EQ(job.run->err(), kBusy);
                continue;
            }
            ++done;
            if (job.kind == 'd')
                deleted[static_cast<std::size_t>(job.index)] = true;
            else if (job.kind == 'r')
                replaced[job.index] = job.recipe;
            else
                appended[job.recipe.name] = job.recipe;
        }
    }
    // With 8 rounds of 8 jobs, 8 × 8 / 2 = 32, so at least 33 of the 64 runs must succeed.
    EXPECT_GT(done, kRounds * (kAppends + 3) / 2);

    // The originals in their order, then the appends in the order they came.
    const std::string after = dir.read("BIG.TXT");
    std::string expected;
    // The original order with the reported deletes and replaces applied: this is the exact prefix
    // the file must start with.
    for (int i = 0; i < kRecipes; ++i) {
        if (deleted[static_cast<std::size_t>(i)])
            continue;
        const auto r = replaced.find(i);
        expected += Rec(r != replaced.end() ? r->second : original[static_cast<std::size_t>(i)]);
    }
    ASSERT_GE(after.size(), expected.size());
    EXPECT_TRUE(after.compare(0, expected.size(), expected) == 0) << "the original records changed";
    // Appends from different processes land in no fixed order. The expected tail is therefore
    // built in the order the file shows and then compared byte for byte.
    const auto tail = book::Names(std::string_view(after).substr(expected.size()));
    EXPECT_EQ(tail.size(), appended.size()) << "an append reported as done is missing, or one came twice";
    std::string expectedTail;
    for (const auto& name : tail) {
        const auto it = appended.find(name);
        ASSERT_TRUE(it != appended.end()) << name << " was not reported as added";
        expectedTail += Rec(it->second);
    }
    EXPECT_TRUE(after.compare(expected.size(), std::string::npos, expectedTail) == 0);
    // No scratch file from a rewrite may be left in the folder.
    EXPECT_FALSE(dir.exists("recept.tmp"));
}

// With the lock held by another process the real command waits its few
// seconds, then exits 3 with the message and leaves the book alone.
TEST(CliConcurrency, RealProgramGivesUpOnABusyFolder)
{
    test::TempFolder dir;
    test::TempFolder work;
    const std::string book = Rec(MakeRecipe("Tea", 1));
    dir.write("BOOK.TXT", book);
    dir.write("pottiva.ini", "BOOK.TXT\r\n0\r\n");
    work.write("tea.in", Input(MakeRecipe("Coffee", 2)));

    // O_CLOEXEC keeps this descriptor out of the spawned child. The lock belongs to the test
    // alone.
    const int other = ::open((dir / std::string(kFolderLockFile)).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    // The clock starts before the spawn, so the measured wait includes the program's start-up.
    const auto start = std::chrono::steady_clock::now();
    CliRun add(dir.path(), {"add"}, work / "tea.in", work / "add.err");
    EXPECT_EQ(add.wait(), 3);
    const auto waited = std::chrono::steady_clock::now() - start;
    ::close(other);
    EXPECT_EQ(add.err(), kBusy);
    // The program must have waited at least 4.5 seconds and given up in under 15.
    EXPECT_GE(waited, std::chrono::milliseconds(4500));
    EXPECT_LT(waited, std::chrono::seconds(15));
    EXPECT_EQ(dir.read("BOOK.TXT"), book);

    // Closing the descriptor released the lock, so the same input now appends Coffee after Tea.
    CliRun again(dir.path(), {"add"}, work / "tea.in", work / "again.err");
    EXPECT_EQ(again.wait(), 0) << again.err();
    EXPECT_EQ(dir.read("BOOK.TXT"), book + Rec(MakeRecipe("Coffee", 2)));
}
