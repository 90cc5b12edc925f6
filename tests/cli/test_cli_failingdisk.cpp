// Every command that rewrites or appends to a file, run with its Nth
// file-changing system call failing (ENOSPC, then EIO), N walking from 1
// over every such call the command makes: each failure is a non-zero exit
// with a message that names a file, and every file of the folder reads byte
// for byte as before. ("IN/" starts a path among the files read from
// elsewhere.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "exchange/fixtures.h"
#include "support/ftpserver.h"
#include "support/tempfolder.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace pottiva;

namespace {

const std::string kTea =
    "[NAMN]\r\nTea\r\n[PORTIONER]\r\n1\r\n[TID]\r\n5\r\n[IND]\r\n1 teabag\r\n[G\xD6RA]\r\nSteep.\r\n[TYP]\r\nAccessories\r\n";
const std::string kSoup =
    "[NAMN]\r\nL\xF6ksoppa\r\n[PORTIONER]\r\n4\r\n[TID]\r\n40\r\n[IND]\r\n4 onion\r\n1 l stock\r\n"
    "[G\xD6RA]\r\nSimmer.\r\n[TYP]\r\nFirst Course\r\n";
const std::string kInput = "[NAMN]\nToast\n[PORTIONER]\n1\n[TID]\n3\n[IND]\n1 slice bread\n[G\xC3\x96RA]\nToast it.\n"
                           "[TYP]\nAccessories\n";

// The program folder as the commands find it, and the files they read from
// elsewhere.
void Fill(const test::TempFolder& dir, const test::TempFolder& inputs, const test::TestFtpServer& server)
{
    dir.write("settings.ini", server.settingsIni());
    dir.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\nSommar\r\nB2.TXT\r\n");
    dir.write("pottiva.ini", "STANDARD.TXT\r\n0\r\n");
    dir.write("STANDARD.TXT", kSoup + kTea);
    dir.write("B2.TXT", kTea);
    dir.write("typer.txt", "Accessories\r\nFirst Course\r\n");
    dir.write("sok.txt", "onion\r\nstock\r\n");
    dir.write("bilder.txt", "Tea\r\ntea.gif\r\n");
    dir.write("drinkar.txt", "[NAMN]\r\nSour\r\nlemon\r\n[G\xD6RA]\r\nShake.\r\n[GLAS]\r\nSour\r\n");
    inputs.write("recipe.in", kInput);
    inputs.write("drink.in", "[NAMN]\nSour\n4 cl whisky\n[G\xC3\x96RA]\nShake hard.\n[GLAS]\nOldfashioned\n");
    inputs.write("two.mmf", test::Fixture("two-recipes.mmf"));
    inputs.write("middle.pvx", test::Fixture("middle.pvx"));
    inputs.write("page.html", test::Fixture("web/jsonld-alone.html"));
    inputs.write("soup.gif", "GIF89a");
}

// Every file of the folder, by name.
std::map<std::string, std::string> Snapshot(const test::TempFolder& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        files[entry.path().filename().string()] = dir.read(entry.path().filename().string());
    return files;
}

struct Outcome {
    int status = -1;
    std::string err;
};

Outcome RunFailing(const test::TempFolder& dir, const test::TempFolder& inputs, const std::vector<std::string>& args,
                   const std::string& inputName, long failAt, const char* errnoName, const char* log)
{
    std::vector<std::string> argv = {POTTIVA_CLI_EXE, "--folder", dir.path().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> rawArgs;
    for (auto& a : argv)
        rawArgs.push_back(a.data());
    rawArgs.push_back(nullptr);

    std::vector<std::string> env = {"LD_PRELOAD=" POTTIVA_FAILING_CALLS, "POTTIVA_FAIL_AT=" + std::to_string(failAt),
                                    std::string("POTTIVA_FAIL_ERRNO=") + errnoName,
                                    // A sanitizer's runtime, when the program has one, need not come first.
                                    "ASAN_OPTIONS=verify_asan_link_order=0"};
    if (log)
        env.push_back(std::string("POTTIVA_FAIL_LOG=") + log);
    for (char** e = environ; *e; ++e) {
        const std::string_view var(*e);
        if (!var.starts_with("LD_PRELOAD=") && !var.starts_with("POTTIVA_FAIL") && !var.starts_with("ASAN_OPTIONS="))
            env.emplace_back(var);
    }
    std::vector<char*> rawEnv;
    for (auto& e : env)
        rawEnv.push_back(e.data());
    rawEnv.push_back(nullptr);

    const fs::path errFile = inputs / "err.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const fs::path input = inputs / inputName;
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    Outcome outcome;
    if (posix_spawn(&pid, rawArgs[0], &actions, nullptr, rawArgs.data(), rawEnv.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.err = inputs.read("err.txt");
    return outcome;
}

// The bookkeeping files a command may leave: the locks stay empty, and a
// journal left by a failed undo is taken back by the next writer.
bool Bookkeeping(const std::string& name)
{
    return name.starts_with(".pottiva");
}

}  // namespace

TEST(CliFailingDisk, EveryFailedCallLeavesEveryFileAsItWas)
{
    struct Command {
        std::vector<std::string> args;
        // Files outside the folder that a failure may name instead.
        std::vector<std::string> alsoNamed = {};
        std::string input = "recipe.in";  // standard input
    };
    const std::vector<Command> commands = {
        {{"add"}},
        {{"replace", "Tea"}},
        {{"delete", "Tea"}},
        {{"--book", "B2.TXT", "delete", "Tea"}},
        {{"import-mm", "IN/two.mmf"}},
        {{"import-pvx", "IN/middle.pvx"}},
        {{"import-web", "IN/page.html"}},
        {{"add-book", "Vinter", "V.TXT"}},
        {{"delete-book", "Sommar"}},
        {{"use", "Sommar"}},
        {{"set-picture", "Tea", "IN/soup.gif"}},
        {{"set-picture", "L\xC3\xB6ksoppa", "IN/soup.gif"}},
        // The server's two index files and the recipe are fetched into a
        // scratch folder of their own first.
        {{"download", "Soups", "Carrot and ginger soup"}, {"network.txt", "netindex.txt", "20240305101500.pvx"}},
        {{"add-drink"}, {}, "drink.in"},
        {{"edit-drink", "Sour"}, {}, "drink.in"},
        {{"delete-drink", "Sour"}},
    };
    // One folder of inputs for every run, so that a path to one of them reads
    // the same in every outcome.
    const test::TempFolder inputs;
    const test::TestFtpServer server;
    for (const Command& row : commands) {
        const std::vector<std::string>& command = row.args;
        const std::vector<std::string>& alsoNamed = row.alsoNamed;
        std::string shown;
        for (const auto& a : command)
            shown += a + " ";
        SCOPED_TRACE(shown);
        const auto run = [&](long failAt, const char* errnoName, const char* log = nullptr) {
            struct {
                std::map<std::string, std::string> before, after;
                Outcome outcome;
            } step;
            test::TempFolder dir;
            Fill(dir, inputs, server);
            std::vector<std::string> args = command;
            for (auto& a : args) {
                if (a.starts_with("IN/"))
                    a = (inputs / a.substr(3)).string();
            }
            step.before = Snapshot(dir);
            step.outcome = RunFailing(dir, inputs, args, row.input, failAt, errnoName, log);
            step.after = Snapshot(dir);
            std::erase_if(step.after, [](const auto& file) { return Bookkeeping(file.first); });
            std::erase_if(step.before, [](const auto& file) { return Bookkeeping(file.first); });
            return step;
        };

        // Unhindered, to learn the outcome and how many calls there are.
        test::TempFolder logs;
        const fs::path log = logs / "calls.txt";
        const auto done = run(0, "ENOSPC", log.c_str());
        ASSERT_EQ(done.outcome.status, 0) << done.outcome.err;
        ASSERT_NE(done.after, done.before);
        const std::string calledOnce = logs.read("calls.txt");
        const long calls = static_cast<long>(std::count(calledOnce.begin(), calledOnce.end(), '\n'));
        ASSERT_GT(calls, 0);

        for (const char* errnoName : {"ENOSPC", "EIO"}) {
            for (long n = 1; n <= calls; ++n) {
                SCOPED_TRACE(std::string(errnoName) + " at call " + std::to_string(n));
                const auto step = run(n, errnoName);
                if (step.outcome.status == 0) {
                    // A failure the command may pass over (the lock file, a
                    // folder's flush) must not change what it writes.
                    EXPECT_EQ(step.after, done.after);
                    continue;
                }
                EXPECT_LT(step.outcome.status, 128) << step.outcome.err;
                bool named = false;
                for (const auto& name : alsoNamed)
                    named = named || step.outcome.err.find("\"" + name + "\"") != std::string::npos;
                for (const auto& files : {step.before, done.after}) {
                    for (const auto& [name, bytes] : files)
                        named = named || step.outcome.err.find("\"" + name + "\"") != std::string::npos;
                }
                EXPECT_TRUE(named) << step.outcome.err;
                EXPECT_EQ(step.after, step.before) << step.outcome.err;
            }
        }
    }
}
