/*
 * Runs the nutrition commands against an index.txt written by the fixture. Each record in that
 * table is a name followed by up to ten values per 100 g. The last record stops after eight
 * values. The nutrition command prints the first record whose name starts with a given prefix, and
 * kcal adds up NAME=GRAMS entries into ten labelled totals. nutrition-of works on a recipe, using
 * the shipped tables in a temporary folder. Other tests call the built program directly or
 * in-process, for help.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>

#include "cli/cli.h"
#include "support/clirun.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

// The values come in the order of the labels in Totals, energy in kJ first. For Butter, salted
// that is 3000 kJ and 717 kcal per 100 g.
const std::string kTable =
    "Butter, salted\r\n3000\r\n717\r\n15.87\r\n0.85\r\n81.11\r\n0.06\r\n24\r\n0.02\r\n0.6842\r\n0\r\n"
    "Milk, whole\r\n255\r\n61\r\n88.13\r\n3.15\r\n3.25\r\n4.8\r\n113\r\n0.03\r\n0.0456\r\n0\r\n"
    "Coca-Cola\r\n176\r\n42\r\n89.4\r\n0\r\n0\r\n10.6\r\n2\r\n0\r\n0\r\n0\r\n"
    "\xC4gg\r\n600\r\n143\r\n76.15\r\n12.56\r\n9.51\r\n0.72\r\n56\r\n1.75\r\n0.16\r\n0\r\n"
    "Iron\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n";  // cut short: no vitamins

struct NutritionCli : test::CliTest {
    void SetUp() override { dir.write("index.txt", kTable); }
};

// Builds the expected kcal output: one tab-separated line per label. Each value carries its own
// unit and a trailing space.
std::string Totals(const std::array<const char*, 10>& texts)
{
    const char* labels[] = {"Energy (kJ)",     "kcal:",    "water:", "protein:",    "fat:",
                            "carbonhydrates:", "kalcium:", "iron:",  "vitamine A:", "vitamine C:"};
    std::string s;
    for (std::size_t i = 0; i < 10; ++i)
        s += std::string(labels[i]) + "\t" + texts[i] + "\n";
    return s;
}

}  // namespace

// The prefix match ignores case, including a letter that needs two bytes.
TEST_F(NutritionCli, NutritionPrintsTheFirstRecordThatStartsWithThePrefix)
{
    EXPECT_EQ(run({"nutrition", "mILK"}), 0) << err;
    EXPECT_EQ(out, "Milk, whole\n255\n61\n88.13\n3.15\n3.25\n4.8\n113\n0.03\n0.0456\n0\n");
    EXPECT_EQ(run({"nutrition", "\xC3\xA4gg"}), 0);  // ägg finds Ägg
    EXPECT_EQ(out.substr(0, out.find('\n')), "\xC3\x84gg");
    EXPECT_EQ(run({"nutrition", "iron"}), 0);
    // A record cut short prints only the values it holds.
    EXPECT_EQ(out, "Iron\n0\n0\n0\n0\n0\n0\n0\n1\n");  // the values it has

    struct Refusal {
        const char* prefix;
        int status;
    };
    // A prefix longer than any name finds nothing (1). An empty prefix is a usage error (2).
    const Refusal refusals[] = {{"coca-c", 1}, {"Butter, salted and more", 1}, {"", 2}};
    for (const auto& r : refusals) {
        EXPECT_EQ(run({"nutrition", r.prefix}), r.status) << r.prefix;
        EXPECT_EQ(out, "");
        EXPECT_FALSE(err.empty());
    }
    // The test expects "coca-c" to find nothing while "coca-" finds a record.
    EXPECT_EQ(run({"nutrition", "coca-c"}), 1);
    EXPECT_NE(err.find("Ingrediensen fanns ej"), std::string::npos) << err;
    EXPECT_EQ(run({"nutrition", "coca-"}), 0);
}

TEST_F(NutritionCli, KcalPrintsTheTenTotalsWithTheirUnits)
{
    // Each entry is rounded on its own, and halves go to the even neighbour. For energy, 4500 +
    // 128 + 128 = 4756 (127.5 becomes 128). For kcal, 1076 + 30 + 30 = 1136 (1075.5 becomes 1076,
    // 30.5 becomes 30).
    EXPECT_EQ(run({"kcal", "Butter, salted=150", "Milk, whole=50", "Milk, whole=50"}), 0) << err;
    // Butter 150 g: 4500 kJ, 1075.5 → 1076 kcal, 23.805 → 24 water, 1.275 → 1 protein,
    // 121.665 → 122 fat, 0.09 → 0, 36 Ca, 0.03 → 0, 1.0263 → 1, 0.
    // Milk 50 g twice: 127.5 → 128 kJ, 30.5 → 30 kcal, 44.065 → 44, 1.575 → 2,
    // 1.625 → 2, 2.4 → 2, 56.5 → 56 Ca, each entry rounded on its own.
    EXPECT_EQ(out,
              Totals({"4756 ", "1136 ", "112 g ", "5 g ", "126 g ", "4 g ", "148 mg ", "0 mg ", "1 mg ", "0 mg "}));

    // Iron holds 1 mg per 100 g, so 50 g gives 0.5, rounded to 0, and 150 g gives 1.5, rounded to
    // 2: 2 mg. The values the record lacks count as 0, and so does an entry of 0 g.
    EXPECT_EQ(run({"kcal", "Iron=50", "Iron=150", "\xC3\x84gg=0"}), 0) << err;
    EXPECT_EQ(out, Totals({"0 ", "0 ", "0 g ", "0 g ", "0 g ", "0 g ", "0 mg ", "2 mg ", "0 mg ", "0 mg "}));

    // Past the 16-bit range.
    EXPECT_EQ(run({"kcal", "Butter, salted=9999", "Butter, salted=9999"}), 0);
    EXPECT_EQ(out.substr(0, out.find('\n')), "Energy (kJ)\t599940 ");
}

TEST_F(NutritionCli, KcalRefusesUnknownNamesAndAmountsThatAreNoNumber)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* named;
    };
    // An amount must be plain digits: a comma, a lone dot, a minus sign or nothing are all usage
    // errors. The amount is checked before the name, so "12g" with an unknown name still exits 2.
    const Case cases[] = {
        {{"kcal", "Milk, whole=100",
          "Gr\xC3\xA4"
          "dde=50"},
         1,
         "\"Gr\xC3\xA4"
         "dde\""},
        {{"kcal", "milk, whole=100"}, 1, "\"milk, whole\""},  // names are exact
        {{"kcal", "Milk, whole=1,5"}, 2, "\"1,5\""},
        {{"kcal", "Milk, whole=."}, 2, "\".\""},
        {{"kcal", "Milk, whole=-5"}, 2, "\"-5\""},
        {{"kcal", "Milk, whole="}, 2, "\"\""},
        {{"kcal", "Gr\xC3\xA4"
                  "dde=12g"},
         2,
         "\"12g\""},  // the amount is checked first
        {{"kcal", "Milk, whole"}, 2, "NAME=GRAMS"},
        {{"kcal"}, 2, "arguments"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), c.status) << c.args.back();
        EXPECT_EQ(out, "") << c.args.back();
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
    }
}

// Both commands exit 3 and name the missing table in quotes.
TEST_F(NutritionCli, MissingTableIsAFileErrorNamingIt)
{
    std::filesystem::remove(dir / "index.txt");
    EXPECT_EQ(run({"nutrition", "milk"}), 3);
    EXPECT_NE(err.find("\"index.txt\""), std::string::npos) << err;
    EXPECT_EQ(run({"kcal", "Milk, whole=100"}), 3);
    EXPECT_NE(err.find("\"index.txt\""), std::string::npos) << err;
}

TEST_F(NutritionCli, HelpListsTheCommands)
{
    std::istringstream in;
    std::ostringstream o, e;
    ASSERT_EQ(RunCli({"--help"}, in, o, e), 0);
    EXPECT_NE(o.str().find("  nutrition PREFIX"), std::string::npos);
    EXPECT_NE(o.str().find("  kcal NAME=GRAMS..."), std::string::npos);
}

// The real program on the shipped table.
TEST(NutritionCliProgram, CountsOnTheShippedTable)
{
    // The paths and arguments are single-quoted for the shell that popen starts.
    const std::string cmd = "'" + std::string(POTTIVA_CLI_EXE) + "' --folder '" + POTTIVA_ASSETS_DIR
                            + "' kcal 'Butter, salted=100' 'Water=500'";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 256> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe) != nullptr)
        out += buf.data();
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(out.substr(0, out.find('\n')), "Energy (kJ)\t3000 ");
    // Rounding each entry gives 16 + 500 (499.5 goes to the even 500) = 516. Rounding the sum,
    // 515.37, would give 515.
    EXPECT_NE(out.find("water:\t516 g \n"), std::string::npos) << out;  // 15.87 → 16 plus 99.9 × 5
}

// The recipe's lines counted on the shipped tables (the figures are worked
// out by hand in the tests of the counting).
TEST(NutritionOfCli, PrintsBothColumnsAndTheLinesNotCounted)
{
    // The shipped tables are copied, so the add below writes only into the temporary folder.
    test::TempFolder dir;
    for (const char* file : {"index.txt", "measures.txt"})
        std::filesystem::copy_file(std::filesystem::path(POTTIVA_ASSETS_DIR) / file, dir / file);
    std::string out, err;
    const std::string record =
        "[NAMN]\nEggs\n[PORTIONER]\n2\n[TID]\n5\n[IND]\n4 eggs\nFor the pan:\n1 pinch salt\n[G\xC3\x96RA]\nFry.\n"
        "[TYP]\nHot dish\n";
    ASSERT_EQ(test::RunCliOn(dir.path(), {"--book", "BOOK.TXT", "add"}, out, err, record), 0) << err;

    // The per-serving column divides the whole recipe by the record's 2 servings: 1196 / 2 = 598
    // kJ and 286 / 2 = 143 kcal. The "For the pan:" heading appears nowhere under "Not counted".
    ASSERT_EQ(test::RunCliOn(dir.path(), {"--book", "BOOK.TXT", "nutrition-of", "Eggs"}, out, err), 0) << err;
    // 4 × 50 g: 1196 kJ, 286 kcal; a serving of 100 g: 598 kJ, 143 kcal.
    EXPECT_EQ(out.substr(0, out.find("water:")),
              "\tWhole recipe\tPer serving (serves 2)\nEnergy (kJ)\t1196\t598\nkcal:\t286\t143\n");
    EXPECT_NE(out.find("fat:\t19 g\t10 g\n"), std::string::npos) << out;  // 19.02 → 19; 9.51 → 10
    EXPECT_TRUE(out.ends_with("Not counted:\n1 pinch salt\tno weight for this measure\n")) << out;

    // --serves overrides the record's servings. With 1, both columns are equal.
    ASSERT_EQ(test::RunCliOn(dir.path(), {"--book", "BOOK.TXT", "nutrition-of", "Eggs", "--serves", "1"}, out, err), 0)
        << err;
    EXPECT_NE(out.find("kcal:\t143\t143\n"), std::string::npos) << out;

    struct Refusal {
        std::vector<std::string> args;
        int status;
    };
    // An unknown recipe exits 1. A --serves that is zero, negative, not a number or missing exits
    // 2.
    const Refusal refusals[] = {
        {{"nutrition-of", "Omelette"}, 1},
        {{"nutrition-of", "Eggs", "--serves", "0"}, 2},
        {{"nutrition-of", "Eggs", "--serves", "-2"}, 2},
        {{"nutrition-of", "Eggs", "--serves", "two"}, 2},
        {{"nutrition-of", "Eggs", "--serves"}, 2},
    };
    for (const Refusal& r : refusals) {
        std::vector<std::string> args = {"--book", "BOOK.TXT"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        EXPECT_EQ(test::RunCliOn(dir.path(), args, out, err), r.status) << r.args.back();
        EXPECT_EQ(out, "") << r.args.back();
        EXPECT_FALSE(err.empty());
    }
}
