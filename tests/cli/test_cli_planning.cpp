/*
 * Runs the planning commands, which are menu, print-text and groceries, through the test::CliTest
 * fixture. The fixture's book holds three Hot dish recipes and a First Course salad, and some
 * tests overwrite it with records of their own. Tests check the seeded weekly draws, the report
 * layout, the printout lines, the grocery list that adds up ingredients across recipes and
 * servings, and the exit codes of refused arguments.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "cli/cli.h"
#include "data/recipebook.h"
#include "support/clirun.h"
#include "support/records.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

using test::Rec;

struct PlanningCli : test::CliTest {
    void SetUp() override
    {
        dir.write("pottiva.ini", "BOOK.TXT\r\n0\r\n");
        dir.write("BOOK.TXT", Rec("Stew", "40", "Hot dish", {"2 dl Mj\xF6lk", "1 onion"})
                                  + Rec("K\xF6ttbullar", "30", "Hot dish", {"3 msk mj\xF6lkpulver"})
                                  + Rec("Roast", "120", "Hot dish") + Rec("Salad", "10", "First Course"));
    }

    // Splits the last run's standard output at each newline. A final newline adds no empty
    // element.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> l;
        std::istringstream s(out);
        for (std::string line; std::getline(s, line);)
            l.push_back(line);
        return l;
    }
};

}  // namespace

// At this seed each day names Stew or Köttbullar, followed by "\t+". Roast never appears in this
// draw.
TEST_F(PlanningCli, MenuSuggestsADishForEveryDay)
{
    ASSERT_EQ(run({"menu", "--seed", "42"}), 0) << err;
    const auto week = lines();
    ASSERT_EQ(week.size(), 7u);
    const char* days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    std::set<std::string> picked;
    for (std::size_t d = 0; d < 7; ++d) {
        const std::string prefix = std::string(days[d]) + "\t";
        ASSERT_EQ(week[d].substr(0, prefix.size()), prefix);
        const std::string rest = week[d].substr(prefix.size());
        EXPECT_TRUE(rest == "Stew\t+" || rest == "K\xC3\xB6ttbullar\t+") << rest;
        picked.insert(rest);
    }
    // A fixed seed draws the same week again; the draws differ from day to day.
    const std::string first = out;
    ASSERT_EQ(run({"menu", "--seed", "42"}), 0);
    EXPECT_EQ(out, first);
    // Both dishes turn up within the week, so the draw is made again for each day.
    EXPECT_EQ(picked.size(), 2u);

    ASSERT_EQ(run({"menu", "--light", "--seed", "1"}), 0);
    EXPECT_EQ(lines().front(), "Monday\tSalad");
    // The ingredient filter ignores case and matches within a word: the last day is Köttbullar,
    // whose one ingredient line only contains the word.
    ASSERT_EQ(run({"menu", "--ingredient", "mj\xC3\xB6lk"}), 0);
    EXPECT_EQ(lines().back(), "Sunday\tK\xC3\xB6ttbullar");
    ASSERT_EQ(run({"menu", "--special", "--ingredient", "garlic"}), 0);
    // When no recipe fits, each day says so instead of naming a dish.
    EXPECT_EQ(lines().front(), "Monday\t(No suggestion)");
}

TEST_F(PlanningCli, MenuReportLines)
{
    dir.write("settings.ini", "home_page_url=https://example.org/pottiva\r\n");
    ASSERT_EQ(run({"menu", "--special", "--report"}), 0) << err;
    const auto report = lines();
    // The report has 4 + 2 + 7 × 2 + 4 = 24 lines. The heading is element 4 and Monday is element
    // 7. The last line carries the home page address from settings.ini.
    ASSERT_EQ(report.size(), 4u + 2u + 7u * 2u + 4u);
    EXPECT_EQ(report[4], "       Menu for the week");
    // The dish beside its day, a tab between them.
    EXPECT_EQ(report[7], "           Monday\tRoast");
    EXPECT_EQ(report[report.size() - 1], "                   Visit us at https://example.org/pottiva");
}

TEST_F(PlanningCli, PrintTextIsThePrintoutsLines)
{
    // 100 letters and then two more words force a wrap. The first method line ends after the long
    // word with a trailing space, and the rest moves to the next line. Every line is indented by
    // three spaces.
    const std::string method = std::string(100, 'a') + " minutes end";
    dir.write("BOOK.TXT", Rec("Pie", "45", "Desserts", {"2 dl flour", "1 egg"}, {method, ""}));
    ASSERT_EQ(run({"print-text", "Pie"}), 0) << err;
    const std::vector<std::string> recipe = {
        "   ",
        "   ",
        "   Pie",
        "   (Serves 4)",
        "   Time to cook: 45 min",
        "   ",
        "   Ingredients:",
        "   2 dl flour",
        "   1 egg",
        "   ",
        "   Att g\xC3\xB6ra:",
        "   " + std::string(100, 'a') + " ",
        "   minutes end",
        "   ",
    };
    EXPECT_EQ(lines(), recipe);
    ASSERT_EQ(run({"print-text", "--grocery", "Pie"}), 0);
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"   ", "   Grocery list", "   Pie", "   ", "   2 dl flour", "   1 egg"}));
}

TEST_F(PlanningCli, Refusals)
{
    // An unknown recipe exits 1, two names exit 2, a bad or missing seed or an unknown option
    // exits 2, the listed ingredient argument exits 2, and a missing book exits 3 and names the
    // book.
    EXPECT_EQ(run({"print-text", "Cake"}), 1);
    EXPECT_NE(err.find("Cake"), std::string::npos);
    EXPECT_EQ(run({"print-text", "Pie", "Cake"}), 2);
    EXPECT_EQ(run({"menu", "--seed", "x"}), 2);
    EXPECT_EQ(run({"menu", "--seed"}), 2);
    EXPECT_EQ(run({"menu", "--tasty"}), 2);
    EXPECT_EQ(run({"menu", "--ingredient", "\xE2\x82\xAC\xE2\x98\x83"}), 2);
    EXPECT_EQ(run({"--book", "GONE.TXT", "menu"}), 3);
    EXPECT_NE(err.find("GONE.TXT"), std::string::npos);
}

TEST_F(PlanningCli, GroceriesAddUpTheRecipesAndLeaveOutTheFridge)
{
    dir.write("sok.txt", "onion\r\nmj\xF6lk\r\n");
    dir.write("BOOK.TXT",
              Rec(Recipe{"Stew", "4", "40", {"2 dl Mj\xF6lk", "1 onion", "salt"}, {"Cook."}, "Hot dish"})
                  + Rec(Recipe{
                      "Soup", "2", "30", {"For the soup:", "3 dl mj\xF6lk", "2 onions", "Salt"}, {"Cook."}, "Hot dish"})
                  + Rec(Recipe{"Bread", "", "60", {"5 dl flour"}, {"Bake."}, "Baking"}));
    // 2 dl Mjölk and 3 dl mjölk become 5 dl under the first spelling. 1 onion and 2 onions become
    // 3 onions, and salt and Salt merge into one line. The "For the soup:" heading is dropped.
    ASSERT_EQ(run({"groceries", "Stew", "Soup"}), 0) << err;
    // The fridge's order (the sorted vocabulary), then the rest.
    EXPECT_EQ(lines(), (std::vector<std::string>{"5 dl Mj\xC3\xB6lk", "3 onions", "salt"}));

    // Each recipe for four: the soup doubled.
    ASSERT_EQ(run({"groceries", "Stew", "Soup", "--serves", "4"}), 0) << err;
    // Stew already serves 4, and Soup's 2 servings are doubled: 2 + 6 = 8 dl and 1 + 4 = 5 onions.
    EXPECT_EQ(lines(), (std::vector<std::string>{"8 dl Mj\xC3\xB6lk", "5 onions", "salt"}));

    // A recipe without servings is listed as written, and said so.
    ASSERT_EQ(run({"groceries", "Bread", "--serves", "4"}), 0) << err;
    EXPECT_EQ(lines(), std::vector<std::string>{"5 dl flour"});
    EXPECT_NE(err.find("\"Bread\" names no number of servings"), std::string::npos) << err;

    // The fridge file matches regardless of case. What it holds is taken off the list and reported
    // on standard error.
    dir.write("home.kyl", "MJ\xD6LK\r\n");
    ASSERT_EQ(run({"groceries", "Stew", "Soup", "--fridge", (dir.path() / "home.kyl").string()}), 0) << err;
    EXPECT_EQ(lines(), (std::vector<std::string>{"3 onions", "salt"}));
    EXPECT_NE(err.find("Left out, at home: 5 dl Mj\xC3\xB6lk"), std::string::npos) << err;

    // An unknown recipe exits 1. Zero servings or no recipe at all exits 2, and a missing fridge
    // file exits 3.
    EXPECT_EQ(run({"groceries", "Stew", "Nothing"}), 1);
    EXPECT_EQ(run({"groceries", "Stew", "--serves", "0"}), 2);
    EXPECT_EQ(run({"groceries", "--serves", "4"}), 2);
    EXPECT_EQ(run({"groceries", "Stew", "--fridge", (dir.path() / "none.kyl").string()}), 3);
}

TEST_F(PlanningCli, MenuGroceriesListTheDrawnWeek)
{
    dir.write("BOOK.TXT", Rec("Stew", "40", "Hot dish", {"2 dl mj\xF6lk", "1 onion"}));
    ASSERT_EQ(run({"menu", "--seed", "3", "--groceries"}), 0) << err;
    // Seven evenings of the one stew.
    // The name as the recipe writes it: the list does not guess at plurals.
    EXPECT_EQ(lines(), (std::vector<std::string>{"14 dl mj\xC3\xB6lk", "7 onion"}));
    ASSERT_EQ(run({"menu", "--special", "--groceries"}), 0) << err;
    // With only one Hot dish in the book, --special draws nothing, and the list is empty.
    EXPECT_TRUE(lines().empty());
}
