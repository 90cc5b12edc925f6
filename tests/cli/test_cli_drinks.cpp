/*
 * Runs the drink commands through the test::CliTest fixture against a drinkar.txt written fresh
 * for each test. Each test then checks the exit status, the printed output and the file's bytes.
 * The file uses CRLF line ends and a one-byte spelling of its letters, while the commands take and
 * print LF lines with two-byte letters. The tests cover listing with the glass filter, printing
 * one record, adding, editing, deleting, and a set of refused inputs that must leave the file
 * untouched.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "support/clirun.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

// In each record, the first line after the name header is the drink's name and the lines after it
// are its ingredients. Red has an empty method line. The file ends with a bare name header:
// listing ignores it, and an add fills it in.
const std::string kDrinks = "[NAMN]\r\nL\xE4sk\r\nsoda\r\n[G\xD6RA]\r\nPour.\r\n[GLAS]\r\nBeer\r\n"
                            "[NAMN]\r\nRed\r\nwine\r\n[G\xD6RA]\r\n\r\n[GLAS]\r\nWine\r\n"
                            "[NAMN]\r\nEspresso\r\ncoffee\r\n[G\xD6RA]\r\nBrew.\r\n[GLAS]\r\nCoffeecup\r\n"
                            "[NAMN]\r\n";

struct DrinksCli : test::CliTest {
    void SetUp() override { dir.write("drinkar.txt", kDrinks); }
};

}  // namespace

// Repeated --glass options list the drinks of any of the named glasses, in file order. The filter
// accepts the spelling "Coffecup" and refuses "Coffeecup" with 2, so the file's Coffeecup drinks
// match no filter value.
TEST_F(DrinksCli, ListsThroughTheGlassFilter)
{
    struct Case {
        std::vector<std::string> args;
        const char* listed;
    };
    const Case cases[] = {
        {{"drinks"}, "L\xC3\xA4sk\nRed\nEspresso\n"},
        {{"drinks", "--glass", "Beer", "--glass", "Wine"}, "L\xC3\xA4sk\nRed\n"},
        // The filter's spelling: "Coffeecup" drinks are listed by no glass.
        {{"drinks", "--glass", "Coffecup"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), 0) << err;
        EXPECT_EQ(out, c.listed);
    }
    EXPECT_EQ(run({"drinks", "--glass", "Coffeecup"}), 2);
    EXPECT_NE(err.find("Coffecup"), std::string::npos);
    // A --glass option with no value and a stray word after the command are both usage errors (2).
    EXPECT_EQ(run({"drinks", "--glass"}), 2);
    EXPECT_EQ(run({"drinks", "Beer"}), 2);
}

TEST_F(DrinksCli, PrintsOneRecordAsTheFileHoldsIt)
{
    // The record is printed with LF line ends, and the empty method line is kept.
    EXPECT_EQ(run({"drink", "Red"}), 0) << err;
    EXPECT_EQ(out, "[NAMN]\nRed\nwine\n[G\xC3\x96RA]\n\n[GLAS]\nWine\n");
    EXPECT_EQ(run({"drink", "L\xC3\xA4sk"}), 0);
    // 13 bytes: "[NAMN]\n" is 7, the name is 5 (its middle letter takes two bytes) and its newline
    // is 1.
    EXPECT_EQ(out.substr(0, 13), "[NAMN]\nL\xC3\xA4sk\n");
    EXPECT_EQ(run({"drink", "Mojito"}), 1);
    EXPECT_NE(err.find("Mojito"), std::string::npos);
    // A byte that can never occur in UTF-8 makes the name a usage error, not an unknown drink.
    EXPECT_EQ(run({"drink", "\xFF"}), 2);

    // With the file gone, reading commands exit 3 and name the file, and they do not create it.
    std::filesystem::remove(dir / "drinkar.txt");
    EXPECT_EQ(run({"drinks"}), 3);
    EXPECT_NE(err.find("drinkar.txt"), std::string::npos);
    EXPECT_EQ(run({"drink", "Red"}), 3);
    EXPECT_FALSE(dir.exists("drinkar.txt"));
}

TEST_F(DrinksCli, AddsEditsAndDeletesInTheLayoutItPrints)
{
    const std::string mojito = "[NAMN]\nMojito\n4 cl rum\nmint\n[G\xC3\x96RA]\nMuddle.\nStir.\n[GLAS]\nHighball\n";
    // The record lands on the dangling name header, so the added bytes start at the name itself.
    // Each line is given a CRLF end, and the headers are written in the file's own spelling.
    ASSERT_EQ(run({"add-drink"}, mojito), 0) << err;
    EXPECT_EQ(dir.read("drinkar.txt"),
              kDrinks + "Mojito\r\n4 cl rum\r\nmint\r\n[G\xD6RA]\r\nMuddle.\r\nStir.\r\n[GLAS]\r\nHighball\r\n");
    ASSERT_EQ(run({"drink", "Mojito"}), 0);
    EXPECT_EQ(out, mojito);

    // An edit is found by name, and it replaces the ingredients, the method and the glass.
    ASSERT_EQ(run({"edit-drink", "Red"}, "[NAMN]\nRed\nport\n[G\xC3\x96RA]\nPour.\n[GLAS]\nCordial\n"), 0) << err;
    ASSERT_EQ(run({"drink", "Red"}), 0);
    EXPECT_EQ(out, "[NAMN]\nRed\nport\n[G\xC3\x96RA]\nPour.\n[GLAS]\nCordial\n");

    ASSERT_EQ(run({"delete-drink", "L\xC3\xA4sk"}), 0) << err;
    ASSERT_EQ(run({"drinks"}), 0);
    // The remaining drinks keep their order, and the new Mojito stays last.
    EXPECT_EQ(out, "Red\nEspresso\nMojito\n");

    // A file cut between the CR and LF of its last line: the glass of its
    // last drink keeps no stray CR.
    std::string cut = dir.read("drinkar.txt");
    // This drops the final LF and leaves the CR. The next add must first finish that line with an
    // LF and then write a header of its own.
    cut.pop_back();
    dir.write("drinkar.txt", cut);
    ASSERT_EQ(run({"add-drink"}, "[NAMN]\nSour\n[G\xC3\x96RA]\n[GLAS]\nSour\n"), 0) << err;
    EXPECT_EQ(dir.read("drinkar.txt"), cut + "\n[NAMN]\r\nSour\r\n[G\xD6RA]\r\n[GLAS]\r\nSour\r\n");

    // Whatever is refused leaves the file as it was.
    const std::string before = dir.read("drinkar.txt");
    struct Refusal {
        std::vector<std::string> args;
        std::string input;
        int status;
        const char* named;
    };
    // The refused inputs are: a missing name header, a missing method header, a missing glass
    // header, a second glass line, an empty name (its empty text matches any message), a header
    // where the name should be, an edit whose record names another drink, and an edit and a delete
    // of a drink that does not exist.
    const Refusal refusals[] = {
        {{"add-drink"}, "Mojito\n[G\xC3\x96RA]\n[GLAS]\nWine\n", 2, "[NAMN]"},
        {{"add-drink"}, "[NAMN]\nMojito\nrum\n[GLAS]\nWine\n", 2, "[G\xC3\x96RA]"},
        {{"add-drink"}, "[NAMN]\nMojito\n[G\xC3\x96RA]\nStir.\n", 2, "[GLAS]"},
        {{"add-drink"}, "[NAMN]\nMojito\n[G\xC3\x96RA]\n[GLAS]\nWine\nMore\n", 2, "glass"},
        {{"add-drink"}, "[NAMN]\n\n[G\xC3\x96RA]\n[GLAS]\nWine\n", 2, ""},
        {{"add-drink"}, "[NAMN]\n[GLAS]\n[G\xC3\x96RA]\n[GLAS]\nWine\n", 2, "[GLAS]"},
        {{"edit-drink", "Red"}, "[NAMN]\nRose\n[G\xC3\x96RA]\n[GLAS]\nWine\n", 2, "Rose"},
        {{"edit-drink", "Rose"}, "[NAMN]\nRose\n[G\xC3\x96RA]\n[GLAS]\nWine\n", 1, "Rose"},
        {{"delete-drink", "Rose"}, "", 1, "Rose"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.input);
        EXPECT_EQ(run(r.args, r.input), r.status);
        EXPECT_NE(err.find(r.named), std::string::npos) << err;
        EXPECT_EQ(dir.read("drinkar.txt"), before);
    }
}
