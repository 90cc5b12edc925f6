/*
 * Runs the command-line program on a scratch folder with a small cookbook, dish types and
 * vocabulary, and checks both what it prints and its exit status. SetUp writes the same files
 * before each test, so each one starts from the same cookbook; run fills out and err. The search
 * tests fix the filters and the sort order, the refusals fix exit code 2 for bad arguments and 3
 * for files that cannot be read, and the fridge tests fix which recipes count as cookable.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "findfixture.h"
#include "support/clirun.h"
#include "support/tempfolder.h"

using namespace pottiva;
using test::Dish;

namespace {

struct FindCli : test::CliTest {
    // Clears the locale variables so the host's locale plays no part, then writes every file with
    // CRLF line ends; the settings file's first line names BOOK.TXT, which is the cookbook read by
    // runs without --book.
    void SetUp() override
    {
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_NUMERIC");
        ::unsetenv("LANG");
        dir.write("pottiva.ini", "BOOK.TXT\r\n0\r\n");
        dir.write("typer.txt", "Hot dish\r\nDesserts\r\n");
        dir.write("sok.txt", "egg\r\nl\xF6k\r\nmilk\r\n");
        // Two recipes are named Omelette, and both are printed when both pass; the times sit
        // either side of the limits used below, and Fudge is the only dessert.
        dir.write("BOOK.TXT", Dish("Omelette", "15", {"2 Eggs", "1 dl milk"}) + Dish("apple cake", "40", {"3 egg"})
                                  + Dish("L\xF6kpaj", "45 min", {"2 L\xD6K", "1 egg"})
                                  + Dish("Omelette", "10", {"3 egg", "salt"})
                                  + Dish("Fudge", "5", {"4 dl milk"}, "Desserts"));
        // A second cookbook, reached only through --book.
        dir.write("OTHER.TXT", Dish("Toast", "5", {"1 egg"}));
    }
};

}  // namespace

TEST_F(FindCli, SearchPrintsTheHitsSorted)
{
    // Limit 50 lets all four hot dishes in, "45 min" included; "apple cake" coming first shows
    // that the sort ignores case, since a plain byte sort would put the lower-case name last.
    EXPECT_EQ(run({"search", "--type", "Hot dish", "--max-time", "50"}), 0);
    EXPECT_EQ(out, "apple cake\nL\xC3\xB6kpaj\nOmelette\nOmelette\n");
    // Only the 15-minute Omelette holds both egg, written "2 Eggs", and milk; apple cake lacks
    // milk, and the other Omelette has salt instead.
    EXPECT_EQ(run({"search", "--type", "Hot dish", "--max-time", "40", "--ingredient", "egg", "--ingredient", "milk"}),
              0);
    EXPECT_EQ(out, "Omelette\n");
    EXPECT_EQ(run({"search", "--ingredient", "l\xC3\xB6k", "--max-time", "300", "--type", "Hot dish"}), 0);
    EXPECT_EQ(out, "L\xC3\xB6kpaj\n");
    // Nothing matches: no output, done.
    EXPECT_EQ(run({"search", "--type", "Desserts", "--max-time", "0"}), 0);
    EXPECT_EQ(out, "");
    // --book goes before the command and replaces the cookbook that the settings file names.
    EXPECT_EQ(run({"--book", "OTHER.TXT", "search", "--type", "Hot dish", "--max-time", "10"}), 0);
    EXPECT_EQ(out, "Toast\n");
    // The windows' scratch files are theirs alone.
    EXPECT_FALSE(dir.exists("s\xC3\xB6k.tmp"));
}

TEST_F(FindCli, SearchByWordsOfEveryType)
{
    // Without --type every type; words ignore case and accents, and each
    // must occur in the name, an ingredient or the method.
    EXPECT_EQ(run({"search", "--max-time", "300", "--words", "LOK"}), 0) << err;
    EXPECT_EQ(out, "L\xC3\xB6kpaj\n");
    EXPECT_EQ(run({"search", "--max-time", "300", "--words", "milk"}), 0);
    EXPECT_EQ(out, "Fudge\nOmelette\n");
    // Every method reads "Cook it.", so "cook" matches every recipe and FUDGE alone narrows the
    // hits to one.
    EXPECT_EQ(run({"search", "--max-time", "300", "--words", "cook", "--words", "FUDGE"}), 0);
    EXPECT_EQ(out, "Fudge\n");
    EXPECT_EQ(run({"search", "--type", "Hot dish", "--max-time", "300", "--words", "milk"}), 0);
    EXPECT_EQ(out, "Omelette\n");
    EXPECT_EQ(run({"search", "--max-time", "10", "--words", "egg", "--ingredient", "salt"}), 0);
    EXPECT_EQ(out, "Omelette\n");
    EXPECT_EQ(run({"search", "--max-time", "300", "--words", "saffron"}), 0);
    EXPECT_EQ(out, "");
}

TEST_F(FindCli, SearchRefusals)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // Exit code 2 means a bad argument and 3 a cookbook that cannot be read; the type must match
    // in case too, and a time must be a multiple of 10 from 0 to 300.
    const Case cases[] = {
        {{"search", "--type", "hot dish", "--max-time", "50"}, 2, "\"hot dish\" is not one of the dish types"},
        {{"search", "--type", "Hot dish", "--max-time", "45"}, 2, "one of 0, 10, 20, ... 300"},
        {{"search", "--type", "Hot dish", "--max-time", "310"}, 2, "one of 0, 10, 20, ... 300"},
        {{"search", "--type", "Hot dish"}, 2, "needs --max-time once"},
        {{"search", "--type", "Hot dish", "--type", "Soups", "--max-time", "50"}, 2, "--type at most once"},
        {{"search", "--type", "Hot dish", "--max-time"}, 2, "--max-time needs a value"},
        {{"search", "--type", "Hot dish", "--max-time", "50", "--colour", "red"}, 2, "Unknown argument \"--colour\""},
        {{"--book", "GONE.TXT", "search", "--type", "Hot dish", "--max-time", "50"}, 3, "\"GONE.TXT\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), c.status) << c.says;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(out, "");
    }
}

TEST_F(FindCli, FridgeTicksByWordAndFile)
{
    // Only apple cake and the 10-minute Omelette qualify: every ingredient of theirs that is in
    // the vocabulary is had, salt not being in it, while the other Omelette also needs milk.
    EXPECT_EQ(run({"fridge", "--have", "EGG"}), 0);
    EXPECT_EQ(out, "apple cake\nOmelette\n");
    EXPECT_EQ(run({"fridge", "--have", "egg", "--have", "L\xC3\x96K"}), 0);
    EXPECT_EQ(out, "apple cake\nL\xC3\xB6kpaj\nOmelette\n");
    // Nothing ticked, or a word no entry has: nothing to print.
    EXPECT_EQ(run({"fridge"}), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(run({"fridge", "--have", "pepper"}), 0);
    EXPECT_EQ(out, "");

    dir.write("home.kyl", "MILK\r\nEGG\r\n");
    EXPECT_EQ(run({"fridge", "--fridge", (dir / "home.kyl").string()}), 0);
    // With milk added, Fudge and the second Omelette qualify; the recipe with the accented
    // ingredient still lacks it.
    EXPECT_EQ(out, "apple cake\nFudge\nOmelette\nOmelette\n");
    EXPECT_EQ(run({"fridge", "--fridge", (dir / "none.kyl").string()}), 3);
    EXPECT_NE(err.find("none.kyl"), std::string::npos);

    std::filesystem::remove(dir / "sok.txt");
    // Without the vocabulary the fridge run fails with 3 and names the file, and it creates
    // neither that file nor the work file.
    EXPECT_EQ(run({"fridge", "--have", "egg"}), 3);
    EXPECT_NE(err.find("\"sok.txt\""), std::string::npos);
    EXPECT_FALSE(dir.exists("sok.txt"));
    EXPECT_FALSE(dir.exists("s\xC3\xB6kta.txt"));
    // A --have with no value, or a bare word, is refused with 2.
    EXPECT_EQ(run({"fridge", "--have"}), 2);
    EXPECT_EQ(run({"fridge", "egg"}), 2);
}
