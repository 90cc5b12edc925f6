/*
 * Tests the Meal-Master import by the bytes it leaves in a cookbook and by the report it returns.
 * Each fixture test starts from a temporary folder with a book list and an empty IMP.TXT. It
 * writes the input to in.mmf, runs ImportMealMaster, and compares IMP.TXT with records built from
 * Recipe values through book::RecordBodyBytes. Two plain tests call the value helpers
 * MealMasterServings and MealMasterName directly. The last tests drive MealMasterImport by hand
 * (open, step, cancel, finish) and check the destination lookup, refusals, failed writes and
 * oversized input, each time together with the report's counters and message.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "data/recipebook.h"
#include "exchange/exchangefile.h"
#include "exchange/mealmaster.h"
#include "fixtures.h"
#include "support/switches.h"
#include "support/tempfolder.h"

using namespace pottiva;
using test::Fixture;
using Lines = std::vector<std::string>;

namespace {

// A one-record cookbook in the exchange format, with each tag on its own line followed by its
// value and CRLF after every line, including the last. Tests put it in IMP.TXT as content an
// import must keep in front of what it adds. They also feed it in as input that must be refused.
const std::string kOwn =
    "[NAMN]\r\nTea\r\n[PORTIONER]\r\n1\r\n[TID]\r\n5\r\n[IND]\r\n1 teabag\r\n[G\xD6RA]\r\nSteep.\r\n[TYP]\r\nAccessories\r\n";

// Replaces every occurrence of `from`. The search resumes just past the inserted text, so a `to`
// that contains `from` is not replaced again: Replace("ab", "a", "aa") finds "a" at 0, gives
// "aab", then searches from 2 and stops.
std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// The record an import is expected to write. The third field is always "0" and the type is
// "Imported", the type given when no category names a dish type. Callers pass ingredients that end
// with the empty line every imported record closes its ingredients with.
Recipe Imported(std::string name, std::string servings, Lines ingredients, Lines method)
{
    return Recipe{std::move(name), std::move(servings), "0", std::move(ingredients), std::move(method), "Imported"};
}

// Expected cookbook bytes for whole records in order. RecordBodyBytes does not write the opening
// [NAMN] line, so it is prefixed here. An empty vector gives an empty string.
std::string Records(const std::vector<Recipe>& recipes)
{
    std::string out;
    for (const auto& r : recipes)
        out += "[NAMN]\r\n" + book::RecordBodyBytes(r);
    return out;
}

// Each test gets a fresh temporary folder, so no cookbook or input survives from one test to the
// next.
struct MealMaster : testing::Test {
    test::TempFolder dir;

    void SetUp() override
    {
        // The book list holds pairs of lines, a book's name and then its file. "Imports" maps to
        // IMP.TXT, as DestinationThatCannotTakeTheRecipes checks. STANDARD.TXT is never created.
        dir.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\nImports\r\nIMP.TXT\r\n");
        // An empty cookbook, so most expectations are just the imported records.
        dir.write("IMP.TXT", "");
    }

    // Imports `bytes` into IMP.TXT; the report, or the refusal.
    Result<MealMasterReport> import(const std::string& bytes, const std::string& book = "IMP.TXT")
    {
        // Overwrites in.mmf on each call, so repeated imports in one test read only the latest
        // bytes.
        dir.write("in.mmf", bytes);
        return ImportMealMaster(dir.path(), book, dir / "in.mmf");
    }
    // Always reads IMP.TXT, even when `import` was pointed at another book, which lets tests check
    // that IMP.TXT stayed untouched.
    std::string book() const { return dir.read("IMP.TXT"); }
};

}  // namespace

TEST(MealMasterValues, ServingsTakeTheLeadingNumber)
{
    struct Case {
        const char* yield;
        const char* servings;
    };
    // Traced: leading blanks are skipped ("  12" gives 12). No leading digit gives 0, as for "",
    // "about 4" and "-3". Reading stops at the first character that is neither a digit nor the
    // first dot, so "1 1/2 cups" gives 1 and "2.5.1" gives 2.5. A bare dot gets a leading zero
    // (".5" gives 0.5), leading zeros go ("007" gives 7), and a comma is no decimal mark ("4,5"
    // gives 4). The result always has one blank on each side.
    const Case cases[] = {
        {"6 servings", " 6 "}, {"  12", " 12 "},      {"", " 0 "},     {"about 4", " 0 "},
        {"1 1/2 cups", " 1 "}, {"1.5 cups", " 1.5 "}, {".5", " 0.5 "}, {"2.5.1", " 2.5 "},
        {"007", " 7 "},        {"4,5", " 4 "},        {"-3", " 0 "},   {"1234567", " 1234567 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MealMasterServings(c.yield), c.servings) << c.yield;
}

TEST(MealMasterValues, NameIsCapitalThenSmall)
{
    struct Case {
        const char* title;
        const char* name;
    };
    // Only the first byte is made capital and every other letter small. In "\"HOT\" DOGS" the
    // first byte is a quote, so "hot" stays small. Bytes above 0x7F are cased too, and an empty
    // title stays empty.
    const Case cases[] = {
        {"CHOCOLATE CAKE", "Chocolate cake"},
        {"Apple Pie", "Apple pie"},
        {"apple PIE", "Apple pie"},
        {"\xC4PPELPAJ MED \xD6L", "\xC4ppelpaj med \xF6l"},
        {"\xE9"
         "clair",
         "\xC9"
         "clair"},
        {"\"HOT\" DOGS", "\"hot\" dogs"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MealMasterName(c.title), c.name) << c.title;
}

// Blank lines after the last recipe add nothing: the output equals the expected fixture byte for
// byte.
TEST_F(MealMaster, TwoRecipesWithBlankLinesAfterTheLastAreByteExact)
{
    auto r = import(Fixture("two-recipes.mmf"));
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->message, "2 recipes imported.");
    EXPECT_EQ(r->title, "Ok");
    EXPECT_EQ(r->imported, 2u);
    EXPECT_EQ(book(), Fixture("two-recipes.expected.txt"));
}

// A recipe that the cookbook held before the import, as this import would
// write it, is skipped and counted; a file that holds a recipe twice brings
// it twice, as the file says.
TEST_F(MealMaster, RecipesTheCookbookHoldsAreSkipped)
{
    const std::string two = Fixture("two-recipes.mmf");
    const std::string records = Fixture("two-recipes.expected.txt");
    auto first = import(two);
    ASSERT_TRUE(first.ok());
    // Three repeats show the check is stable: each run finds both records the first import wrote
    // and adds neither.
    for (int i = 0; i < 3; ++i) {
        auto again = import(two);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again->imported, 0u);
        EXPECT_EQ(again->skipped, 2u);
        EXPECT_EQ(again->message, "0 recipes imported. 2 recipes already in the cookbook were skipped.");
        EXPECT_EQ(again->title, "Ok");
    }
    EXPECT_EQ(book(), records);

    // The file twice over, into a book that holds one of its recipes with
    // other servings and the other as it would be written.
    const std::string second = records.substr(records.find("[NAMN]", 1));
    std::string otherServings = records.substr(0, records.find("[NAMN]", 1));
    // "[PORTIONER]\r\n" is 13 bytes, and servings are written with a leading blank, so +14 lands
    // on the single digit of the value. Changing it to 7 makes the record differ from what the
    // import would write, so it no longer counts as already held.
    otherServings.replace(otherServings.find("[PORTIONER]\r\n") + 14, 1, "7");
    dir.write("IMP.TXT", kOwn + otherServings + second);
    // The file twice over holds the cake twice and the tea twice. The book's cake differs in
    // servings, so both file copies of the cake are written. Duplicates inside one file are not
    // checked against each other. Both copies of the tea match the held record and are skipped.
    auto r = import(two + two);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->imported, 2u);
    EXPECT_EQ(r->skipped, 2u);
    EXPECT_EQ(r->message, "2 recipes imported. 2 recipes already in the cookbook were skipped.");
    const std::string cake = records.substr(0, records.find("[NAMN]", 1));
    EXPECT_EQ(book(), kOwn + otherServings + second + cake + cake);
}

TEST_F(MealMaster, LineEndsOfEveryKindReadAlike)
{
    const std::string crlf = Fixture("two-recipes.mmf");
    // Only LF and bare CR are tried here; the fixture itself supplies CRLF. IMP.TXT is emptied
    // each time so every pass is compared against the same expected bytes.
    for (const std::string& end : {std::string("\n"), std::string("\r")}) {
        dir.write("IMP.TXT", "");
        auto r = import(Replace(crlf, "\r\n", end));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(book(), Fixture("two-recipes.expected.txt")) << (end == "\n" ? "LF" : "CR");
    }
}

TEST_F(MealMaster, TheStartTagFollowsTheTrailingTagRule)
{
    const std::string records = Fixture("two-recipes.expected.txt");
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    // In each case the appended records follow the old content without a doubled or missing start
    // tag. A book that ends in a bare "[NAMN]" line yields one tag, not two. A last line without a
    // line end gets one before the new records.
    const Case cases[] = {
        {"zero bytes", "", records},
        {"trailing name tag", kOwn + "[NAMN]\r\n", kOwn + records},
        {"a record last", kOwn, kOwn + records},
        {"no line end after the last line", kOwn.substr(0, kOwn.size() - 2), kOwn + records},
    };
    for (const auto& c : cases) {
        dir.write("IMP.TXT", c.before);
        ASSERT_TRUE(import(Fixture("two-recipes.mmf")).ok()) << c.what;
        EXPECT_EQ(book(), c.after) << c.what;
    }
}

TEST_F(MealMaster, IngredientGroupsAndHyphenLinesAsTheFormatReads)
{
    ASSERT_TRUE(import(Fixture("groups.mmf")).ok());
    // The group after the blank line is the dressing's ingredients; five
    // hyphens and spaces do not end the recipe.
    EXPECT_EQ(book(),
              Records({Imported("Two-layer salad", " 4 ",
                                {"1 hd Lettuce", "2    Tomatoes", "DRESSING:", "3 tb Olive oil", "1 tb Vinegar", ""},
                                {"Layer the vegetables.", "-----", "Whisk the dressing and pour it over."})}));
}

namespace {

// An ingredient in Meal-Master's fields: the amount right-aligned in 7
// columns, a blank, the unit in 2, a blank, the text.
std::string Fields(const std::string& amount, const std::string& unit, const std::string& text)
{
    // Callers keep amount within 7 characters and unit within 3. Example: Fields("1", "c",
    // "Water") gives six blanks, "1", a blank, "c", two blanks and "Water", so the text starts at
    // index 11.
    return std::string(7 - amount.size(), ' ') + amount + ' ' + unit + std::string(3 - unit.size(), ' ') + text;
}

// Two ingredients side by side, the second one's fields from column 42 as
// Meal-Master writes them (or from `at` + 1).
std::string Row(const std::string& left, const std::string& right, std::size_t at = 41)
{
    // Pads `left` with blanks to `at` characters, so `right` begins at index `at`. With the
    // default 41, Row(water, flour) puts 25 blanks after the 16 characters of `water`.
    return left + std::string(at - left.size(), ' ') + right;
}

}  // namespace

TEST_F(MealMaster, IngredientsAreReadAsACookReadsThem)
{
    const std::string water = Fields("1", "c", "Water");
    const std::string flour = Fields("3", "tb", "Unbleached flour");
    const std::string salt = Fields("1/2", "ts", "Salt");
    const std::string yeast = Fields("1", "pk", "Dry yeast");
    const std::string sugar = Fields("1 1/2", "tb", "Sugar");
    // A continuation line: blank amount and unit fields, then text starting with a hyphen. The
    // stored text drops the hyphen and is joined to the ingredient above with one blank.
    auto more = [](const std::string& text) { return Fields("", "", "-" + text); };
    struct Case {
        const char* what;
        Lines file;  // ingredient lines as the file has them
        Lines stored;  // as the cookbook gets them, before the closing empty line
        // The report's splitLines and joinedLines expected for this case's recipe.
        std::size_t split;
        std::size_t joined;
    };
    // Stored lines are the file's lines with the blanks around them trimmed. Inner spacing stays,
    // so Fields("1", "", "Bay leaf") is stored as "1    Bay leaf". Within each two-column block,
    // the whole left column comes before the whole right one. A heading line starts a new block
    // and is stored as its text plus a colon, unless the text already ends in one. A continuation
    // with nothing above it keeps only its text, yet still counts as joined, as the last case's
    // count of 2 shows.
    const Case cases[] = {
        {"one row", {Row(water, flour)}, {"1 c  Water", "3 tb Unbleached flour"}, 1, 0},
        {"two rows: down the left column, then down the right",
         {Row(water, flour), Row(salt, yeast)},
         {"1 c  Water", "1/2 ts Salt", "3 tb Unbleached flour", "1 pk Dry yeast"},
         2,
         0},
        {"an odd number: the last row has no right part",
         {Row(water, flour), Row(salt, yeast), sugar},
         {"1 c  Water", "1/2 ts Salt", "1 1/2 tb Sugar", "3 tb Unbleached flour", "1 pk Dry yeast"},
         2,
         0},
        {"a continuation in the left column",
         {Row(Fields("1 1/2", "lb", "Pork shoulder"), Fields("1", "", "Bay leaf")),
          Row(more("cut into cubes"), Fields("1/4", "ts", "Pepper")), Fields("1/3", "c", "Vinegar")},
         {"1 1/2 lb Pork shoulder cut into cubes", "1/3 c  Vinegar", "1    Bay leaf", "1/4 ts Pepper"},
         2,
         1},
        {"several continuations in a row in the right column",
         {Row(water, Fields("1/2", "lb", "Spinach (or cabbage,")), Row(salt, more("mustard greens or")),
          Row(sugar, more("watercress)"))},
         {"1 c  Water", "1/2 ts Salt", "1 1/2 tb Sugar", "1/2 lb Spinach (or cabbage, mustard greens or watercress)"},
         3,
         2},
        {"the right column's first line continues the left column's last ingredient",
         {Row(water, more("(or 10 red radishes)")), Row(Fields("1", "md", "Radish, cut into"), flour),
          more("1\" pieces")},
         {"1 c  Water", "1 md Radish, cut into 1\" pieces (or 10 red radishes)", "3 tb Unbleached flour"},
         2,
         2},
        {"continuations in one column, with blanks after the hyphen",
         {Fields("1", "c", "Flour"), more("sifted"), more(" twice"), salt},
         {"1 c  Flour sifted twice", "1/2 ts Salt"},
         0,
         2},
        {"a heading between two-column blocks",
         {Row(water, flour), "MMMMM" + std::string(25, '-') + "SAUCE" + std::string(25, '-'), Row(salt, yeast), sugar},
         {"1 c  Water", "3 tb Unbleached flour", "SAUCE:", "1/2 ts Salt", "1 1/2 tb Sugar", "1 pk Dry yeast"},
         2,
         0},
        {"headings of every kind",
         {"-----Filling-----", water, "           -----pastry----- ", flour, "-----Cake" + std::string(30, '='),
          "MMMMM-----FOR THE GLAZE:-----", sugar, "           ---optional---"},
         {"Filling:", "1 c  Water", "pastry:", "3 tb Unbleached flour", "Cake:", "FOR THE GLAZE:", "1 1/2 tb Sugar",
          "optional:"},
         0,
         0},
        {"a long text that runs past column 41 is no second column",
         {Fields("2", "lb", "Lamb shoulder, trimmed, in cubes of 1 oz each"), water},
         {"2 lb Lamb shoulder, trimmed, in cubes of 1 oz each", "1 c  Water"},
         0,
         0},
        {"a left text that runs on into the blanks before the second amount",
         {Fields("3", "ea", "(8 oz) cans minced clams drained") + "    1 x  Black pepper"},
         {"3 ea (8 oz) cans minced clams drained", "1 x  Black pepper"},
         1,
         0},
        {"a second column one column further left",
         {Row(water, flour, 40)},
         {"1 c  Water", "3 tb Unbleached flour"},
         1,
         0},
        {"tabs before the second column and trailing spaces",
         {"     10 oz Clams\t\t\t " + Fields("6", "oz", "Cream cheese") + "   ",
          Fields("1", "T", "Garlic salt") + std::string(40, ' ')},
         {"10 oz Clams", "1 T  Garlic salt", "6 oz Cream cheese"},
         1,
         0},
        {"a tab in a one-column line stays", {"      1 c\tSugar"}, {"1 c\tSugar"}, 0, 0},
        {"a continuation with nothing above it, and a rule of hyphens",
         {more("chopped"), water, "MMMMM-----SAUCE-----", more("or cream"), "           ----------"},
         {"chopped", "1 c  Water", "SAUCE:", "or cream", "----------"},
         0,
         2},
    };
    // Guards the long-text case: at the place where a right column's amount would start, the left
    // text happens to hold " 1 oz ". A reader that split on that pattern alone would cut the line.
    ASSERT_EQ(cases[9].file[0].substr(46, 6), " 1 oz ") << "the trap sits where a second amount would";
    for (const auto& c : cases) {
        // Each case sits in a minimal recipe: header, title, yield, a blank line, the ingredient
        // lines, a blank line, one directions line and the closing "-----".
        std::string file =
            "---------- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Soup\r\n      Yield: 4\r\n\r\n";
        for (const auto& line : c.file)
            file += line + "\r\n";
        file += "\r\n  Stir.\r\n-----\r\n";
        dir.write("IMP.TXT", "");
        auto r = import(file);
        ASSERT_TRUE(r.ok()) << c.what;
        Lines stored = c.stored;
        // Every imported ingredient list ends with an empty line.
        stored.push_back("");
        EXPECT_EQ(book(), Records({Imported("Soup", " 4 ", stored, {"Stir."})})) << c.what;
        EXPECT_EQ(r->splitLines, c.split) << c.what;
        EXPECT_EQ(r->joinedLines, c.joined) << c.what;
    }
}

TEST_F(MealMaster, FurtherIngredientGroupsAfterBlankLinesAreIngredients)
{
    const std::string water = Fields("1", "c", "Water");
    const std::string flour = Fields("2", "c", "Flour");
    const std::string sugar = Fields("1/2", "c", "Sugar");
    const std::string salt = Fields("1", "ts", "Salt");
    const std::string sauce = "MMMMM" + std::string(25, '-') + "TOMATO SAUCE" + std::string(25, '-');
    const std::string icing = std::string(30, '-') + "ICING" + std::string(30, '-');
    struct Case {
        const char* what;
        Lines file;  // the lines after the blank line under the heading
        Lines ingredients;  // before the closing empty line
        Lines method;
    };
    // After a blank line, a group that starts with a heading is still read as ingredients. A group
    // without one, or a heading followed straight by directions or a numbered step, begins the
    // method. Method lines lose their two leading blanks, but headings and blank lines there stay
    // as written. A hyphen rule between two ingredient groups is dropped, while one before the
    // directions becomes method text. Once directions have begun, later heading and ingredient
    // lines are method text.
    const Case cases[] = {
        {"a group after a blank line, in two columns and continued",
         {water, "", sauce, Row(Fields("2", "lb", "Tomatoes"), salt), Fields("", "", "-peeled"), "",
          "  Simmer the sauce."},
         {"1 c  Water", "TOMATO SAUCE:", "2 lb Tomatoes peeled", "1 ts Salt"},
         {"Simmer the sauce."}},
        {"groups with and without blank lines; the directions follow the last group straight away",
         {"-----CAKE-----", flour, "", "", icing, sugar, "-----TOPPING-----", salt, "Beat the icing until smooth."},
         {"CAKE:", "2 c  Flour", "ICING:", "1/2 c  Sugar", "TOPPING:", "1 ts Salt"},
         {"Beat the icing until smooth."}},
        {"a rule of hyphens between two groups",
         {water, "", std::string(37, '-') + "\x14" + std::string(37, '-'), "", icing, sugar, "", "  Stir."},
         {"1 c  Water", "ICING:", "1/2 c  Sugar"},
         {"Stir."}},
        {"a rule of hyphens before the directions",
         {water, "", "----------", "  Stir."},
         {"1 c  Water"},
         {"----------", "Stir."}},
        {"a heading in two lines over one group",
         {water, "", "-----WITH WATER ADDED TO EQUAL-----", "", "-----2 CUPS-----", sugar, "", "  Stir."},
         {"1 c  Water", "WITH WATER ADDED TO EQUAL:", "2 CUPS:", "1/2 c  Sugar"},
         {"Stir."}},
        {"a heading followed by directions",
         {water, "", "-----DIRECTIONS-----", "  Boil the water."},
         {"1 c  Water"},
         {"-----DIRECTIONS-----", "Boil the water."}},
        {"a heading, a blank line, directions",
         {water, "", "", "MMMMM-----NOTES-----", "", "  Serve hot."},
         {"1 c  Water"},
         {"", "MMMMM-----NOTES-----", "", "Serve hot."}},
        {"a heading over a numbered step",
         {water, "", icing, "1. Beat the sugar."},
         {"1 c  Water"},
         {icing, "1. Beat the sugar."}},
        {"directions that hold a heading over lines in the ingredient fields",
         {water, "", "  Boil the water.", "", icing, sugar, "  Pour it over."},
         {"1 c  Water"},
         {"Boil the water.", "", icing, "1/2 c  Sugar", "Pour it over."}},
        {"a group without a heading after a blank line begins the method",
         {water, "", sugar, "  Stir."},
         {"1 c  Water"},
         {"1/2 c  Sugar", "Stir."}},
        {"a group that runs to the recipe's end",
         {water, "", icing, sugar},
         {"1 c  Water", "ICING:", "1/2 c  Sugar"},
         {}},
    };
    for (const auto& c : cases) {
        std::string file =
            "---------- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Cake\r\n      Yield: 4\r\n\r\n";
        for (const auto& line : c.file)
            file += line + "\r\n";
        // The closing line follows the cases' lines directly, so "a group that runs to the
        // recipe's end" leaves the method empty.
        file += "-----\r\n";
        dir.write("IMP.TXT", "");
        auto r = import(file);
        ASSERT_TRUE(r.ok()) << c.what;
        EXPECT_EQ(r->end, MealMasterEnd::Complete) << c.what;
        Lines ingredients = c.ingredients;
        ingredients.push_back("");
        EXPECT_EQ(book(), Records({Imported("Cake", " 4 ", ingredients, c.method)})) << c.what;
    }
}

TEST_F(MealMaster, ACategoryThatIsADishTypeGivesTheType)
{
    // The dish types this cookbook folder knows, one per line. Without this file, every import
    // gets the type "Imported", as the end of the test shows.
    dir.write("typer.txt", "Imported\r\nDesserts\r\nF\xF6rr\xE4tt\r\nHot dish\r\n");
    auto recipe = [](const std::string& title, const std::string& categories, const std::string& text = "Stir.") {
        return "---------- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: " + title + "\r\n" + categories
               + "      Yield: 4\r\n\r\n      1 c  Water\r\n\r\n  " + text + "\r\n-----\r\n";
    };
    // Traced against the expected types: the categories are split at commas and compared without
    // case, so "Cakes, desserts" finds Desserts. Blanks around a category are trimmed, so "   HOT
    // DISH   " finds Hot dish. No category line, or none that names a type, gives Imported.
    auto r = import(recipe("Cake", " Categories: Cakes, desserts\r\n") + recipe("Bread", " Categories: Breads\r\n")
                    + recipe("Soup", "")
                    + recipe("Stew", "Categories:   HOT DISH   \r\n")
                    // A recipe typed in the DOS code page: "F\x94rr\x84tt" is "Förrätt".
                    + recipe("Sill", " Categories: F\x94rr\x84tt\r\n", "L\x84gg sillen i \x94l och r\x94r."));
    ASSERT_TRUE(r.ok()) << r.error().message;
    std::vector<std::string> types;
    const std::string cookbook = book();
    // 7 is the length of "[TYP]\r\n", so each value runs from just past the tag to its line end.
    // The values come out in the order the recipes were written.
    for (std::size_t at = cookbook.find("[TYP]\r\n"); at != std::string::npos; at = cookbook.find("[TYP]\r\n", at + 1))
        types.push_back(cookbook.substr(at + 7, cookbook.find("\r\n", at + 7) - at - 7));
    EXPECT_EQ(types, (Lines{"Desserts", "Imported", "Imported", "Hot dish", "F\xF6rr\xE4tt"}));

    // Without the dish types every recipe is "Imported".
    std::filesystem::remove(dir / "typer.txt");
    dir.write("IMP.TXT", "");
    ASSERT_TRUE(import(recipe("Cake", " Categories: Desserts\r\n")).ok());
    EXPECT_NE(book().find("[TYP]\r\nImported\r\n"), std::string::npos);
}

TEST_F(MealMaster, AFramedRecipeInTwoColumnsWithAHeadingAmongItsIngredients)
{
    auto r = import(Fixture("columns.mmf"));
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->imported, 2u);
    // The counts cover both recipes of the fixture together.
    EXPECT_EQ(r->splitLines, 5u);
    EXPECT_EQ(r->joinedLines, 3u);
    // The heading "MMMMM-----GARNISH-----" leaves the recipe going on to
    // its closing "MMMMM"; the second column of each block follows the
    // first, and a line lined up with tabs is read at its tab stops.
    EXPECT_EQ(book(), Records({
                          Imported("Leek and potato soup", " 6 ",
                                   {"2 tb Butter", "3 lg Leeks, white part only, thinly sliced", "1 md Onion, chopped",
                                    "1 1/2 lb Potatoes, peeled and cut into cubes", "1 ts Salt", "1/4 ts White pepper",
                                    "1 qt Chicken stock, or vegetable stock", "GARNISH:", "1 c       Heavy cream",
                                    "2 tb Chives, snipped", ""},
                                   {"Melt the butter and soften the leeks and onion in it.", "-----",
                                    "Add the rest, simmer, blend and garnish.", ""}),
                          Imported("Toast", " 1 ", {"1 sl Bread", ""}, {"Toast it.", ""}),
                      }));
}

TEST_F(MealMaster, TheMessageCountsWhatWasRearrangedInTheRecordsWritten)
{
    const std::string recipe =
        "---------- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Soup\r\n      Yield: 4\r\n\r\n"
        + Row(Fields("1", "c", "Water"), Fields("1", "ts", "Salt")) + "\r\n"
        + Row(Fields("2", "", "Leeks, cut"), Fields("1", "", "Onion")) + "\r\n" + Fields("", "", "-in rings")
        + "\r\n\r\n  Stir.\r\n-----\r\n";
    // Each copy splits two rows and joins one continuation, so two copies give 4 and 2 in the
    // message.
    auto r = import(recipe + recipe);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->message,
              "2 recipes imported. Ingredients rearranged: 4 two-column lines split in two, 2 continuation lines "
              "joined to the ingredient before.");

    // A recipe left out, one cut off and the ones that could not be written count for nothing.
    dir.write("IMP.TXT", "");
    std::string tagged = recipe;
    // A line that reads like a cookbook tag makes this copy of the recipe left out. The third copy
    // is cut before its directions. Only the middle one is written, so the counts are those of one
    // recipe.
    tagged.insert(tagged.find("  Stir."), "[TYP]\r\n");
    r = import(tagged + recipe + recipe.substr(0, recipe.find("  Stir.")));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->splitLines, 2u);
    EXPECT_EQ(r->joinedLines, 1u);
    EXPECT_NE(r->message.find(" 2 two-column lines split in two, 1 continuation line joined "), std::string::npos)
        << r->message;

    dir.write("IMP.TXT", kOwn);
    // The write fails once about 100 bytes have gone out. The limit is lifted before any ASSERT,
    // so a failing check that returns early cannot leave later writes failing. Nothing is written,
    // so nothing counts as rearranged and the message omits it.
    SimulateDiskFullAfterForTesting(100);
    r = import(recipe + recipe);
    SimulateDiskFullAfterForTesting(-1);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->end, MealMasterEnd::WriteFailed);
    EXPECT_EQ(r->splitLines + r->joinedLines, 0u);
    EXPECT_EQ(r->message.find("rearranged"), std::string::npos) << r->message;
}

TEST_F(MealMaster, ServingsIsReadLikeYieldAndNoYieldIsTakenFromAnotherRecipe)
{
    auto r = import(Fixture("servings.mmf"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->message, "3 recipes imported.");
    // A "Yield:" line inside the directions stays method text and does not change the servings.
    EXPECT_EQ(book(), Records({
                          Imported("Garlic bread", " 4 ", {"1    Baguette", "3 cl Garlic, crushed", ""},
                                   {"Spread the garlic on the bread and bake it.", "Yield: 1 loaf", ""}),
                          Imported("Rice pudding", " 8 ", {"1 c  Rice", "1 qt Milk", ""},
                                   {"Simmer slowly, stirring often.", ""}),
                          Imported("Toast", " 2 ", {"2    Slices bread", ""}, {"Toast the bread."}),
                      }));

    // A recipe without any yield line keeps to itself: 0 servings, and the
    // next recipe's yield stays with the next recipe.
    dir.write("IMP.TXT", "");
    std::string noYield = Fixture("servings.mmf");
    // 17 is the length of "   Servings:  4\r\n", so the recipe loses exactly its servings line.
    // Its servings become " 0 " and its ingredients stay whole.
    noYield.erase(noYield.find("   Servings:  4\r\n"), 17);
    ASSERT_TRUE(import(noYield).ok());
    const auto names = ReadRecipeNames(dir.path(), "IMP.TXT");
    EXPECT_EQ(*names, (Lines{"Garlic bread", "Rice pudding", "Toast"}));
    EXPECT_EQ(ReadRecipe(dir.path(), "IMP.TXT", "Garlic bread")->servings, " 0 ");
    EXPECT_EQ(ReadRecipe(dir.path(), "IMP.TXT", "Garlic bread")->ingredients,
              (Lines{"1    Baguette", "3 cl Garlic, crushed", ""}));
    EXPECT_EQ(ReadRecipe(dir.path(), "IMP.TXT", "Rice pudding")->servings, " 8 ");
}

TEST_F(MealMaster, AFileCutInsideARecipeKeepsTheWholeOnesAndSaysSo)
{
    const std::string full = Fixture("servings.mmf");
    // Cut inside the third recipe at every phase: heading, ingredients, directions.
    for (const char* cutBefore : {" Categories: Breakfast", "      2    Slices bread", "  Toast the bread."}) {
        dir.write("IMP.TXT", kOwn);
        auto r = import(full.substr(0, full.find(cutBefore)));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r->end, MealMasterEnd::CutOff) << cutBefore;
        EXPECT_EQ(r->imported, 2u);
        EXPECT_EQ(r->title, "Error");
        EXPECT_EQ(r->message,
                  "2 recipes imported. The file ends inside a recipe, so the rest of it could not be read.");
        EXPECT_EQ(*ReadRecipeNames(dir.path(), "IMP.TXT"), (Lines{"Tea", "Garlic bread", "Rice pudding"}));
        // The appended bytes pass the exchange format's own check. The book ends with the last
        // record's type line and its line end, which is 10 bytes.
        EXPECT_TRUE(CheckExchangeBytes(book()).ok()) << "every record whole";
        EXPECT_EQ(book().substr(book().size() - 10), "Imported\r\n");
    }
}

TEST_F(MealMaster, BlankFirstLineAndOtherHeaders)
{
    auto r = import(Fixture("blank-first.mmf"));
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(book(), Records({Imported("Boiled egg", " 1 ", {"1    Egg", ""}, {"Boil for seven minutes."})}));

    // Older versions: a different header, "Servings:", a closing rule of 77
    // hyphens instead of "-----", text before the first recipe, ^Z at the
    // end and a DOS paragraph mark in a line.
    dir.write("IMP.TXT", "");
    r = import(Fixture("v6.mmf"));
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->message, "2 recipes imported. Ingredients rearranged: 1 two-column line split in two.");
    EXPECT_EQ(book(), Records({
                          Imported("Green soup", " 6 ", {"1 lb spinach", "1 ea onion", ""},
                                   {"Cook the onion, add the spinach and blend.", ""}),
                          Imported("Red soup", " 2 ", {"2 ea tomatoes", ""}, {"Simmer and season.", ""}),
                      }));
}

TEST_F(MealMaster, MmmmmFramedRecipes)
{
    auto r = import(Fixture("mmmmm.mmf"));
    ASSERT_TRUE(r.ok()) << r.error().message;
    // "-----" is text inside such a recipe; only "MMMMM" ends it. The
    // headings among the ingredients are no end either, nor is the blank
    // line before the second one.
    EXPECT_EQ(book(), Records({
                          Imported("Berry tart", " 8 ",
                                   {"CRUST:", "1 c  Flour", "1/2 c  Butter", "FILLING:", "2 c  Berries", ""},
                                   {"Press the crust into a pan.", "-----", "Fill it with berries and bake.", ""}),
                          Imported("Plain scones", " 12 ", {"2 c  Flour", ""}, {"Mix and bake.", ""}),
                      }));
}

TEST_F(MealMaster, DosTextIsConvertedPerRecipe)
{
    auto r = import(Fixture("dos.mmf"));
    ASSERT_TRUE(r.ok());
    // The text of each recipe is converted from the DOS code page. The one character the cookbook
    // has no counterpart for is replaced, counted and named in the message.
    EXPECT_EQ(r->replaced, 1u);
    EXPECT_EQ(r->message,
              "2 recipes imported. 1 character that a cookbook cannot hold was replaced by the closest letter.");
    EXPECT_EQ(book(), Records({
                          Imported("Jalape\xF1o dip", " 4 ", {"2    Jalape\xF1os, chopped", "1 c  Sour cream", ""},
                                   {"Saut\xE9 the peppers, then bake at 375\xB0"
                                    "F.",
                                    "\x95 Serve warm."}),
                          Imported("Cr\xE8me br\xFBl\xE9"
                                   "e",
                                   " 6 ", {"\xBD c  Sugar", "4    Egg yolks", ""},
                                   {"Bake, chill, then caramelise the top at 250\xB0"
                                    "C."}),
                      }));
}

TEST_F(MealMaster, OddRecipesStillBecomeOneRecordEach)
{
    const std::string header = "---------- Recipe via Meal-Master (tm) v8.05\r\n\r\n";
    struct Case {
        const char* what;
        std::string file;
        std::vector<Recipe> records;
    };
    // A missing title gives an empty name. Without a blank line under the yield, the next line is
    // still the first ingredient. A recipe cut short by the next header is written with servings "
    // 0 ", only the closing empty ingredient line and no method. In that case the next recipe's
    // "Boil." line, the first group after its yield, becomes an ingredient. A new header also
    // closes directions that had no closing line.
    const Case cases[] = {
        {"a title with nothing after the label",
         header + "      Title:\r\n      Yield: 2\r\n\r\n      1 Egg\r\n\r\n  Boil.\r\n-----\r\n",
         {Imported("", " 2 ", {"1 Egg", ""}, {"Boil."})}},
        {"no blank line under the yield: the first ingredient stays",
         header + "      Title: Egg\r\n      Yield: 2\r\n      1 Egg\r\n\r\n  Boil.\r\n-----\r\n",
         {Imported("Egg", " 2 ", {"1 Egg", ""}, {"Boil."})}},
        {"a title and nothing else before the next recipe",
         header + "      Title: Lost\r\n" + header + "      Title: Egg\r\n      Yield: 2\r\n\r\n  Boil.\r\n-----\r\n",
         {Imported("Lost", " 0 ", {""}, {}), Imported("Egg", " 2 ", {"Boil.", ""}, {})}},
        {"ingredients in two columns up to the closing line",
         header + "      Title: Egg\r\n      Yield: 2\r\n\r\n" + Row(Fields("1", "", "Egg"), Fields("1", "pn", "Salt"))
             + "\r\n-----\r\n",
         {Imported("Egg", " 2 ", {"1    Egg", "1 pn Salt", ""}, {})}},
        {"the next header ends directions that lack their closing line",
         header + "      Title: A\r\n      Yield: 1\r\n\r\n1 x\r\n\r\nDo a.\r\n\r\n" + header
             + "      Title: B\r\n      Yield: 1\r\n\r\n1 y\r\n\r\nDo b.\r\n-----\r\n",
         {Imported("A", " 1 ", {"1 x", ""}, {"Do a.", ""}), Imported("B", " 1 ", {"1 y", ""}, {"Do b."})}},
    };
    for (const auto& c : cases) {
        dir.write("IMP.TXT", "");
        auto r = import(c.file);
        ASSERT_TRUE(r.ok()) << c.what;
        EXPECT_EQ(r->end, MealMasterEnd::Complete) << c.what;
        EXPECT_EQ(book(), Records(c.records)) << c.what;
    }
}

TEST_F(MealMaster, ARecipeThatWouldBreakTheCookbookIsLeftOut)
{
    std::string file = Fixture("two-recipes.mmf");
    // A line of directions that reads like the [TYP] tag could not be told apart from one in the
    // cookbook. The recipe holding it is left out, counted and named in the message, and the other
    // recipe is still written.
    file.insert(file.find("  Mix the dry things."), "  [TYP]\r\n");
    auto r = import(file);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->leftOut, 1u);
    EXPECT_EQ(r->message, "1 recipes imported. 1 recipe was left out because a line of it reads like a cookbook "
                          "tag ([NAMN], [G\xC3\x96RA] or [TYP]).");
    EXPECT_EQ(*ReadRecipeNames(dir.path(), "IMP.TXT"), (Lines{"Lemon tea"}));
}

TEST_F(MealMaster, RefusalsWriteNothing)
{
    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"empty", ""},
        {"blank lines only", "\r\n\r\n \r\n"},
        {"a recipe without any header",
         "      Title: Egg\r\n      Yield: 2\r\n\r\n      1 Egg\r\n\r\n  Boil.\r\n-----\r\n"},
        {"a cookbook", kOwn},
        {"binary", std::string("\x7F"
                               "ELF\x02\x01\x01\0\0\0",
                               10)},
        {"the header too late", std::string(70000, 'x') + "\r\n" + Fixture("two-recipes.mmf")},
    };
    for (const auto& c : cases) {
        // Every refusal must leave the cookbook's bytes exactly as they were.
        dir.write("IMP.TXT", kOwn);
        auto r = import(c.file);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.error().code, ErrorCode::Refused) << c.what;
        EXPECT_EQ(r.error().message, "Sorry, not a Meal Master document!") << c.what;
        EXPECT_EQ(book(), kOwn) << c.what;
    }
}

TEST_F(MealMaster, DestinationThatCannotTakeTheRecipes)
{
    // The book is looked up by the name in the book list, not by its file name. An unknown name
    // gives NotFound.
    EXPECT_EQ(*MealMasterDestination(dir.path(), "Imports"), "IMP.TXT");
    EXPECT_EQ(MealMasterDestination(dir.path(), "Nowhere").error().code, ErrorCode::NotFound);

    // A book file that does not exist is a FileError naming the file, and the import does not
    // create it.
    auto missing = import(Fixture("two-recipes.mmf"), "GONE.TXT");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ErrorCode::FileError);
    EXPECT_NE(missing.error().message.find("GONE.TXT"), std::string::npos);
    EXPECT_FALSE(dir.exists("GONE.TXT"));

    std::filesystem::create_directory(dir / "DIR.TXT");
    EXPECT_EQ(import(Fixture("two-recipes.mmf"), "DIR.TXT").error().code, ErrorCode::FileError);

    // A source file that does not exist is a FileError as well, and like the failures above it
    // leaves IMP.TXT empty.
    auto unreadable = ImportMealMaster(dir.path(), "IMP.TXT", dir / "none.mmf");
    EXPECT_EQ(unreadable.error().code, ErrorCode::FileError);
    EXPECT_EQ(book(), "");

    if (::geteuid() != 0) {  // root writes read-only files
        std::filesystem::permissions(dir / "IMP.TXT", std::filesystem::perms::owner_read);
        EXPECT_EQ(import(Fixture("two-recipes.mmf")).error().code, ErrorCode::FileError);
        EXPECT_EQ(book(), "");
    }
}

TEST_F(MealMaster, AFailedWriteKeepsEveryRecordWholeAndStops)
{
    dir.write("IMP.TXT", kOwn);
    // Writes fail once about 200 bytes have gone out, and end() lifts that before the checks. The
    // cookbook must then still be exactly kOwn: no partial record stays behind.
    test::DiskFullAfter full(200);
    auto r = import(Fixture("two-recipes.mmf"));
    full.end();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->end, MealMasterEnd::WriteFailed);
    EXPECT_EQ(r->title, "Error");
    EXPECT_EQ(r->imported, 0u);
    EXPECT_EQ(r->message.rfind("0 recipes imported. ", 0), 0u) << r->message;
    EXPECT_NE(r->message.find("IMP.TXT"), std::string::npos) << r->message;
    EXPECT_EQ(book(), kOwn);
}

TEST_F(MealMaster, StepsReportProgressAndCancelKeepsWhatIsDone)
{
    std::string file;
    for (int i = 0; i < 25; ++i)
        file += Fixture("two-recipes.mmf");
    dir.write("in.mmf", file);

    // Driven by hand: open reads the size of the source, each step(n) imports up to n recipes and
    // reports progress, cancel stops further work, and finish returns the report.
    MealMasterImport job(dir.path(), "IMP.TXT");
    ASSERT_TRUE(job.open(dir / "in.mmf").ok());
    EXPECT_EQ(job.progress().bytesTotal, file.size());
    for (std::size_t i = 1; i <= 3; ++i) {
        // Each step(1) completes exactly one more recipe, and bytesRead stays within bytesTotal.
        const auto p = job.step(1);
        EXPECT_EQ(p.recipes, i);
        EXPECT_FALSE(p.done);
        EXPECT_GT(p.bytesRead, 0u);
        EXPECT_LE(p.bytesRead, p.bytesTotal);
    }
    job.cancel();
    // After cancel, the next step reports done whatever count it is given.
    EXPECT_TRUE(job.step(10).done);
    const auto report = job.finish();
    EXPECT_EQ(report.end, MealMasterEnd::Cancelled);
    EXPECT_EQ(report.imported, 3u);
    EXPECT_EQ(report.title, "Ok");
    EXPECT_EQ(report.message, "3 recipes imported. The import was cancelled; the rest of the file was not imported.");
    const std::string two = Fixture("two-recipes.expected.txt");
    // Three recipes were written: both of the first copy and the cake of the second, which ends
    // where the second copy's tea record would begin.
    EXPECT_EQ(book(), two + two.substr(0, two.find("[NAMN]\r\nLemon tea")));

    // Driven to its end in steps, the same file gives every recipe.
    dir.write("IMP.TXT", "");
    MealMasterImport all(dir.path(), "IMP.TXT");
    ASSERT_TRUE(all.open(dir / "in.mmf").ok());
    MealMasterProgress p;
    std::size_t steps = 0;
    // 50 recipes in steps of 7 take at least 7 steps that are not yet done. At the end bytesRead
    // equals the whole file size.
    while (!(p = all.step(7)).done)
        ++steps;
    EXPECT_GE(steps, 7u);
    EXPECT_EQ(p.recipes, 50u);
    EXPECT_EQ(p.bytesRead, file.size());
    EXPECT_EQ(all.finish().message, "50 recipes imported.");
    std::string fifty;
    for (int i = 0; i < 25; ++i)
        fifty += two;
    EXPECT_EQ(book(), fifty);
}

TEST_F(MealMaster, HugeLinesAndRecipesDoNotTakeMemoryWithThem)
{
    const std::string two = Fixture("two-recipes.mmf");
    // Searching from 10 skips the header at the start and finds the second recipe's.
    const std::string second = two.substr(two.find("----------", 10));
    // A "recipe" of several megabytes is none; the import stops before it.
    dir.write("IMP.TXT", "");
    std::string lines;
    for (int i = 0; i < 100000; ++i)
        lines += "  A line of directions that never come to an end.\r\n";
    // The tea recipe keeps its heading and ingredients, but its directions become 100000 lines,
    // each about 50 bytes. That recipe and everything after it are left unread.
    const std::string endless = second.substr(0, second.find("  Steep")) + lines + "-----\r\n";
    auto r = import(two + endless + two);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->end, MealMasterEnd::Unreadable);
    EXPECT_EQ(r->imported, 2u);
    EXPECT_EQ(r->message.rfind("2 recipes imported. The rest of the file could not be read.", 0), 0u) << r->message;
    EXPECT_EQ(book(), Fixture("two-recipes.expected.txt"));
}

// A line that no recipe can have is never cut into pieces that land in other
// fields (a cut name, the rest as ingredients): the import stops before the
// recipe that holds it, keeping the whole ones before, and says why.
TEST_F(MealMaster, ALineLongerThanAnyRecipeHasStopsTheImport)
{
    const std::string two = Fixture("two-recipes.mmf");
    // 300 KB, past the 256 KB that the message names as the line limit.
    const std::string longText(300 * 1024, 'x');
    const std::string cake = two.substr(0, two.find("----------", 10));
    struct Case {
        const char* what;
        std::string recipe;
    };
    // The long line goes into each field of the cake in turn, and finally between recipes. Each
    // time, only the two recipes before it are written.
    const Case cases[] = {
        {"title", Replace(cake, "CHOCOLATE CAKE", longText)},
        {"yield", Replace(cake, "6 servings", longText)},
        {"ingredient", Replace(cake, "Flour", longText)},
        {"directions", Replace(cake, "Mix the dry things.", longText)},
        {"between recipes", longText + "\r\n" + cake},
    };
    for (const auto& c : cases) {
        dir.write("IMP.TXT", "");
        auto r = import(two + c.recipe + two);
        ASSERT_TRUE(r.ok()) << c.what;
        EXPECT_EQ(r->end, MealMasterEnd::Unreadable) << c.what;
        EXPECT_EQ(r->imported, 2u) << c.what;
        EXPECT_NE(r->message.find("longer than 256 KB"), std::string::npos) << c.what << ": " << r->message;
        EXPECT_EQ(book(), Fixture("two-recipes.expected.txt")) << c.what;
    }
    // Before any header the file is refused as a whole.
    dir.write("IMP.TXT", "");
    // Here no header has been found yet, so the file is refused and nothing is written.
    auto r = import(longText + "\r\n" + two);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("longer than 256 KB"), std::string::npos) << r.error().message;
    EXPECT_EQ(book(), "");
}

// In a recipe framed by hyphens "MMMMM" is a line of text, as "-----" is in
// one framed by M's (see MmmmmFramedRecipes).
TEST_F(MealMaster, OnlyTheFramesOwnEndLineEndsARecipe)
{
    const std::string two = Fixture("two-recipes.mmf");
    // The MMMMM line sits in the cake's directions, in a recipe framed by hyphens. It is written
    // as a method line of its own, and both recipes are still imported.
    auto r = import(Replace(two, "  Cool before cutting.", "MMMMM\r\n  Cool before cutting."));
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->imported, 2u);
    EXPECT_EQ(book(),
              Replace(Fixture("two-recipes.expected.txt"), "Cool before cutting.", "MMMMM\r\nCool before cutting."));
}

TEST_F(MealMaster, ADeviceIsNoFileToImport)
{
    // A device is turned away by both importers. The message quotes the file's name, and IMP.TXT
    // stays empty.
    auto r = ImportMealMaster(dir.path(), "IMP.TXT", "/dev/zero");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("\"zero\""), std::string::npos) << r.error().message;
    auto pvx = ImportExchangeFile(dir.path(), "IMP.TXT", "/dev/zero");
    ASSERT_FALSE(pvx.ok());
    EXPECT_NE(pvx.error().message.find("\"zero\""), std::string::npos) << pvx.error().message;
    EXPECT_EQ(book(), "");
}
