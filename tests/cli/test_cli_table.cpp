// The command table is what --help, the manual page and the dispatch are
// made of: every row is reachable, listed and described, and the options
// follow the GNU conventions.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "cli/cli.h"
#include "cli/command.h"
#include "data/commandline.h"
#include "data/programfolder.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

// Calls RunCli directly with an empty stdin and keeps what it wrote to stdout and stderr for the
// checks that follow.
class CliTable : public ::testing::Test {
protected:
    int run(const std::vector<std::string>& args)
    {
        std::istringstream in;
        std::ostringstream o, e;
        const int status = RunCli(args, in, o, e);
        out = o.str();
        err = e.str();
        return status;
    }
    test::TempFolder dir;
    std::string out;
    std::string err;
};

// Walks every group and row of the command table and checks each against --help, the man page and
// the dispatch.
TEST_F(CliTable, EveryCommandIsListedDescribedAndDispatched)
{
    ASSERT_EQ(run({"--help"}), 0);
    const std::string help = out;
    std::ostringstream man;
    WriteCliManPage(man);

    // Collects the names, so that a name met a second time fails the test.
    std::set<std::string_view> names;
    for (const auto& group : cli::Commands().groups()) {
        EXPECT_NE(help.find("\n" + std::string(group.heading) + ":\n"), std::string::npos) << group.heading;
        // Group headings are .SS sections in the man page; they go through Roff so the expected
        // text is escaped the same way the page is.
        EXPECT_NE(man.str().find(".SS\n" + Roff(group.heading) + "\n"), std::string::npos) << group.heading;
        for (const cli::Command& c : group.commands) {
            const std::string name(c.name);
            EXPECT_TRUE(names.insert(c.name).second) << name << " is in the table twice";
            EXPECT_FALSE(c.help.empty()) << name;
            const std::string synopsis = c.arguments.empty() ? name : name + " " + std::string(c.arguments);
            // On the line of its description, or on one of its own above it.
            EXPECT_TRUE(help.find("\n  " + synopsis + " ") != std::string::npos
                        || help.find("\n  " + synopsis + "\n") != std::string::npos)
                << synopsis;
            // Each command is a .TP entry with its name set in bold.
            EXPECT_NE(man.str().find(".TP\n\\fB" + Roff(c.name) + "\\fR"), std::string::npos) << name;
            // find must return the address of this very row, not just an equal one.
            EXPECT_EQ(cli::Commands().find(c.name), &c);

            // The table's argument counts are what the dispatch holds to.
            const std::string wrong = "pottiva-cli: Wrong number of arguments for \"" + name + "\".\n";
            // A command that needs arguments, run with none, ends with status 2 and the
            // wrong-number message.
            if (c.minArgs > 0) {
                EXPECT_EQ(run({"--folder", dir.path().string(), name}), 2) << name;
                EXPECT_EQ(err.substr(0, wrong.size()), wrong);
            }
            if (c.maxArgs != cli::kAnyNumber) {
                std::vector<std::string> args = {"--folder", dir.path().string(), name};
                // Adds one argument beyond the maximum: for maxArgs 2 the run gets three "x"
                // arguments after the name.
                args.resize(args.size() + c.maxArgs + 1, "x");
                EXPECT_EQ(run(args), 2) << name;
                EXPECT_EQ(err.substr(0, wrong.size()), wrong);
            }
        }
    }
    // The table holds at least 30 distinct commands.
    EXPECT_GE(names.size(), 30u);
    for (const auto line : {"Usage: pottiva-cli [OPTION]... COMMAND [ARGUMENT]...\n", "\n      --folder DIR ",
                            "\n      --book FILE ", "\n  -h, --help ", "\n      --version ", "\nExit status: 0 done,"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
}

// --version prints the version and the program folder and creates nothing, whether --folder comes
// before it, after it or as --folder=. With -h first, help is printed instead, so the first of the
// two options counts.
TEST_F(CliTable, OptionsTheGnuWay)
{
    const std::string folder = dir.path().string();
    const std::string version = "pottiva-cli (Pottiva) " + std::string(ProgramVersion()) + "\nProgram folder: ";
    // --version names the folder, wherever --folder stands, and makes nothing.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--folder", folder + "/new", "--version"},
             {"--version", "--folder=" + folder + "/new"},
             {"--version", "--help", "--folder", folder + "/new"},
         }) {
        EXPECT_EQ(run(args), 0) << ::testing::PrintToString(args);
        const std::string expected = version + folder + "/new\n";
        EXPECT_EQ(out.substr(0, expected.size()), expected);
    }
    EXPECT_FALSE(dir.exists("new"));
    EXPECT_EQ(run({"-h", "--version"}), 0);
    EXPECT_EQ(out.substr(0, 6), "Usage:");

    // Each refusal exits with 2 and prints nothing on stdout. On stderr the program name comes
    // before the message and a hint about --help follows it. --book= with an empty value counts as
    // no value.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } refused[] = {
        {{"--folder"}, "option '--folder' requires an argument"},
        {{"--book="}, "option '--book' requires an argument"},
        {{"--colour", "names"}, "unrecognized option '--colour'"},
        {{"--folder", folder}, "No command given."},
        {{"--folder", folder, "cook"}, "Unknown command \"cook\"."},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(run(r.args), 2) << r.message;
        EXPECT_EQ(err, "pottiva-cli: " + r.message + "\nTry 'pottiva-cli --help' for more information.\n");
        EXPECT_EQ(out, "");
    }

    // "--" ends the options; --book=FILE is --book FILE.
    dir.write("bocker.txt", "Mine\r\nMINE.TXT\r\n");
    dir.write("MINE.TXT",
              "[NAMN]\r\nTea\r\n[PORTIONER]\r\n1\r\n[TID]\r\n5\r\n[IND]\r\n[G\xD6RA]\r\n[TYP]\r\nDrinks\r\n");
    // With the book named by --book=, names lists the one recipe of MINE.TXT.
    EXPECT_EQ(run({"--folder=" + folder, "--book=MINE.TXT", "--", "names"}), 0) << err;
    EXPECT_EQ(out, "Tea\n");
}

}  // namespace
