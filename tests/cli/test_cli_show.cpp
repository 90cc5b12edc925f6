// "show" with other servings, a factor or other measures: the record printed
// as a cook would read it for that many, the cookbook never changed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/clirun.h"

using namespace pottiva;

namespace {

// The cookbook on disk holds two records with CRLF line ends, which show prints as LF. Pancakes
// serves 4. Scones gives its servings in words, so it has no number to scale from, and one of its
// amounts divides by zero.
const std::string kBook =
    "[NAMN]\r\nPancakes\r\n[PORTIONER]\r\n4\r\n[TID]\r\n30\r\n[IND]\r\n3 dl vetemj\xF6l\r\n6 dl mj\xF6lk\r\n3 \xE4gg\r\n"
    "salt and pepper\r\n[G\xD6RA]\r\nBake at 225 \xB0"
    "C.\r\n[TYP]\r\nDesserts\r\n"
    "[NAMN]\r\nScones\r\n[PORTIONER]\r\na batch\r\n[TID]\r\n20\r\n[IND]\r\n2 cups flour\r\n1/0 cup sugar\r\n"
    "[G\xD6RA]\r\nMix.\r\n[TYP]\r\nDesserts\r\n";

// Each test starts from a catalogue with one book, STANDARD.TXT, which pottiva.ini names as the
// current one, so show needs no --book.
struct CliShow : test::CliTest {
    void SetUp() override
    {
        dir.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\n");
        dir.write("pottiva.ini", "STANDARD.TXT\r\n0\r\n");
        dir.write("STANDARD.TXT", kBook);
    }
};

}  // namespace

// Six servings of a recipe for 4 scales by 6/4: 3 dl becomes 4,5 dl, 6 dl becomes 9 dl and the
// third line's 3 becomes 4 1/2. A factor of 1/3 turns 4 servings into 1 1/3 and 3 dl into 1 dl.
// The time, lines without an amount and the oven temperature keep their numbers.
TEST_F(CliShow, ScaledAndConvertedLinesAndTheServingsAskedFor)
{
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"show", "Pancakes", "--serves", "6"},
         "[NAMN]\nPancakes\n[PORTIONER]\n6\n[TID]\n30\n[IND]\n4,5 dl vetemj\xC3\xB6l\n9 dl mj\xC3\xB6lk\n"
         "4 1/2 \xC3\xA4gg\nsalt and pepper\n[G\xC3\x96RA]\nBake at 225 \xC2\xB0"
         "C.\n[TYP]\nDesserts\n"},
        // Options before the name, a factor as a fraction.
        {{"show", "--factor", "1/3", "Pancakes"},
         "[NAMN]\nPancakes\n[PORTIONER]\n1 1/3\n[TID]\n30\n[IND]\n1 dl vetemj\xC3\xB6l\n2 dl mj\xC3\xB6lk\n"
         "1 \xC3\xA4gg\nsalt and pepper\n[G\xC3\x96RA]\nBake at 225 \xC2\xB0"
         "C.\n[TYP]\nDesserts\n"},
        {{"show", "Pancakes", "--units", "us"},
         "[NAMN]\nPancakes\n[PORTIONER]\n4\n[TID]\n30\n[IND]\n1 1/4 cups vetemj\xC3\xB6l\n2 1/2 cups mj\xC3\xB6lk\n"
         "3 \xC3\xA4gg\nsalt and pepper\n[G\xC3\x96RA]\nBake at 225 \xC2\xB0"
         "C (435 \xC2\xB0"
         "F).\n[TYP]\nDesserts\n"},
    };
    for (const auto& c : cases) {
        // The failure message names the option and its value, since the cases put them in
        // different places.
        EXPECT_EQ(run(c.args), 0) << c.args[1] << ' ' << c.args[2] << ": " << err;
        EXPECT_EQ(out, c.out) << c.args[1] << ' ' << c.args[2];
        EXPECT_EQ(err, "");
    }
    // After all the runs the file still holds exactly what SetUp wrote: show only reads.
    EXPECT_EQ(dir.read("STANDARD.TXT"), kBook);
}

// With --factor 2 the flour doubles to 4 cups. The line whose amount cannot be scaled is printed
// as written and named on stderr, and the run still ends with status 0. The line that did scale is
// not named.
TEST_F(CliShow, AnAmountThatCannotBeScaledIsNamedAndTheRestPrinted)
{
    ASSERT_EQ(run({"show", "Scones", "--factor", "2"}), 0);
    EXPECT_NE(out.find("[PORTIONER]\na batch\n[TID]\n20\n[IND]\n4 cups flour\n1/0 cup sugar\n"), std::string::npos)
        << out;
    EXPECT_NE(err.find("1/0 cup sugar"), std::string::npos) << err;
    EXPECT_EQ(err.find("flour"), std::string::npos) << err;
}

TEST_F(CliShow, RefusedNumbersAndOptionsPrintNothing)
{
    // Each of these ends with status 2, prints nothing on stdout and something on stderr. The
    // cases are a book whose servings are no number, servings of zero or below, a factor that is
    // no number, divides by zero or overflows, --serves and --factor together, an unknown measure,
    // an option without its value, and show without a recipe name.
    const std::vector<std::string> refused[] = {
        {"show", "Scones", "--serves", "6"},  // servings without a number
        {"show", "Pancakes", "--serves", "0"},
        {"show", "Pancakes", "--serves", "-2"},
        {"show", "Pancakes", "--factor", "many"},
        {"show", "Pancakes", "--factor", "1/0"},
        {"show", "Pancakes", "--factor", "nan"},
        {"show", "Pancakes", "--factor", "1e400"},
        {"show", "Pancakes", "--serves", "6", "--factor", "2"},
        {"show", "Pancakes", "--units", "imperial"},
        {"show", "Pancakes", "--serves"},
        {"show", "--units", "us"},
    };
    for (const auto& args : refused) {
        EXPECT_EQ(run(args), 2) << args.back();
        EXPECT_EQ(out, "") << args.back();
        EXPECT_NE(err, "") << args.back();
    }
    // Servings asked of a recipe whose servings are no number point the user to --factor instead.
    ASSERT_EQ(run({"show", "Scones", "--serves", "6"}), 2);
    EXPECT_NE(err.find("--factor"), std::string::npos) << err;
    EXPECT_EQ(dir.read("STANDARD.TXT"), kBook);
}
