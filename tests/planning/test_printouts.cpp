/*
 * Checks the printout layouts by printing into a RecordingPrinter, which keeps each line as a list
 * of runs holding font, size, style, tab and text. Describe turns every line into one string, so a
 * whole printout compares as a vector. Heading and Body build the expected strings for recipe
 * lines, each of which starts with the kMargin run. The tests cover how WrapMethodLine splits
 * method lines, the recipe, grocery list and weekly menu layouts, and how tabTo and endDocument
 * shape the recorded lines.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "planning/printouts.h"

using namespace pottiva;

namespace {

// A line as "font size [bold] [italic]: text" per run, runs joined by " + ";
// a line without text as "(font size)", the height it takes.
std::string Describe(const PrintedLine& line)
{
    // Bold and italic are appended only when set, so a plain run reads as just the name and size,
    // such as "Arial 10".
    auto font = [](const std::string& name, double size, bool bold, bool italic) {
        std::ostringstream s;
        s << name << ' ' << size << (bold ? " bold" : "") << (italic ? " italic" : "");
        return s.str();
    };
    // A line with no runs still takes the height of its font, so it is shown by that font alone,
    // in parentheses.
    if (line.runs.empty())
        return "(" + font(line.font, line.size, false, false) + ")";
    std::string out;
    for (const PrintedRun& r : line.runs) {
        out += (out.empty() ? "" : " + ") + font(r.font, r.size, r.bold, r.italic) + ": ";
        // Only a non-negative tab is shown, as "[at N]" placed before the run's text.
        if (r.tab >= 0) {
            std::ostringstream at;
            at << "[at " << r.tab << "] ";
            out += at.str();
        }
        out += r.text;
    }
    return out;
}

std::vector<std::string> Described(const RecordingPrinter& p)
{
    std::vector<std::string> out;
    for (const PrintedLine& l : p.lines())
        out.push_back(Describe(l));
    return out;
}

std::string InFont(const std::string& font, const std::string& text)
{
    return font + ": " + text;
}

// Every recipe and grocery line starts with this three-space run in its own font, followed by the
// line's text run.
const std::string kMargin = InFont("Courier New 8.25", "   ") + " + ";

std::string Heading(const std::string& text)
{
    return kMargin + InFont("Times New Roman 12 bold", text);
}

std::string Body(const std::string& text)
{
    return kMargin + InFont("Times New Roman 10", text);
}

// Only the sizes of the pieces are compared, because joining the pieces already checks their
// content.
std::vector<std::size_t> Lengths(const std::vector<std::string_view>& pieces)
{
    std::vector<std::size_t> out;
    for (auto p : pieces)
        out.push_back(p.size());
    return out;
}

}  // namespace

TEST(Printouts, MethodLinesWrapAtWordsWithin107Characters)
{
    // Builds a line of 'x' with spaces at the given positions, counting from 1; for example,
    // with(108, {107}) puts the space at index 106.
    auto with = [](std::size_t length, std::vector<std::size_t> spacesAt) {
        std::string s(length, 'x');
        for (std::size_t at : spacesAt)
            s[at - 1] = ' ';  // counting from 1
        return s;
    };
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::size_t> pieces;
    };
    // Each piece keeps the space that ends it. For example, "a word longer than a line" breaks
    // after the space at 20, then cuts the 280 characters from 21 to 300 hard into 107, 107 and
    // 66, the last ending on the space at 300, which leaves 100.
    const Case cases[] = {
        {"empty", "", {0}},
        {"107 characters", with(107, {20, 60}), {107}},
        {"108 with a space at 107", with(108, {107}), {107, 1}},
        {"108 with a space at 108", with(108, {108}), {108, 0}},
        {"300 without a space", with(300, {}), {107, 107, 86}},
        {"a word across 107 moves whole", with(150, {50, 106}), {106, 44}},
        {"the last space within the limit", with(150, {30, 100, 120}), {100, 50}},
        {"a word longer than a line", with(400, {20, 300}), {20, 107, 107, 66, 100}},
        {"the rest wraps again", with(320, {100, 200, 300}), {100, 100, 100, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pieces are string_views into c.line, so the line must outlive them.
        const auto pieces = WrapMethodLine(c.line);
        std::string joined;
        for (auto p : pieces)
            joined += p;
        // Joining the pieces must give back the line exactly, which proves no character is dropped
        // or doubled at a break.
        EXPECT_EQ(joined, c.line);
        EXPECT_EQ(Lengths(pieces), c.pieces);
    }
}

TEST(Printouts, Recipe)
{
    // The line is 108 characters, so it breaks after the space at 101 and leaves "minutes" on a
    // row of its own.
    const std::string longLine = std::string(100, 'a') + " minutes";
    // The expected strings hold the UTF-8 form of the recipe's single-byte text.
    Recipe r{"Fl\xE4skpannkaka", "4", "45", {}, {}, "Hot dish"};
    r.ingredients = {"3 eggs", "", "6 dl mj\xF6lk"};
    r.method = {"Whisk.", longLine, ""};
    RecordingPrinter p;
    PrintRecipe(p, r);
    const std::vector<std::string> expected = {
        Heading(""),
        Heading(""),
        kMargin + InFont("Times New Roman 24", "Fl\xC3\xA4skpannkaka"),
        Heading("(Serves 4)"),
        Heading("Time to cook: 45 min"),
        Heading(""),
        Heading("Ingredients:"),
        Body("3 eggs"),
        Body(""),
        Body("6 dl mj\xC3\xB6lk"),
        Heading(""),
        Heading("Att g\xC3\xB6ra:"),
        Body("Whisk."),
        Body(std::string(100, 'a') + " "),
        Body("minutes"),
        Body(""),
    };
    EXPECT_EQ(Described(p), expected);
    EXPECT_EQ(p.documentsEnded(), 1);

    // Without ingredients, nothing stands between the two headings.
    RecordingPrinter bare;
    // Empty serving and time fields still print their labels, leaving the gaps seen in "(Serves )"
    // and "Time to cook:  min".
    PrintRecipe(bare, Recipe{"Water", "", "", {}, {"Pour."}, "Accessories"});
    const auto texts = bare.texts();
    // There are ten lines: two blank headings, the name, serves, time, a blank line,
    // "Ingredients:", a blank margin-only line, the method heading and "Pour.".
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[3], "   (Serves )");
    EXPECT_EQ(texts[4], "   Time to cook:  min");
    EXPECT_EQ(texts[6], "   Ingredients:");
    EXPECT_EQ(texts[7], "   ");
    EXPECT_EQ(texts[8], "   Att g\xC3\xB6ra:");
}

TEST(Printouts, GroceryListIsTheIngredientLinesUnchanged)
{
    // A 200-character ingredient is kept whole, unlike a method line, and so are the leading and
    // trailing spaces of " 1 tsk salt ".
    const std::string longLine(200, 'x');
    RecordingPrinter p;
    PrintGroceryList(p,
                     Recipe{"P\xE4ronpaj", "4", "45", {"2 dl flour", longLine, " 1 tsk salt "}, {"Bake."}, "Desserts"});
    const std::vector<std::string> expected = {
        Heading(""),        Heading("Grocery list"), Heading("P\xC3\xA4ronpaj"), Heading(""),
        Body("2 dl flour"), Body(longLine),          Body(" 1 tsk salt "),
    };
    EXPECT_EQ(Described(p), expected);
    EXPECT_EQ(p.documentsEnded(), 1);
}

TEST(Printouts, MenuReport)
{
    std::array<std::string, 7> dishes;
    dishes.fill("(Nothing yet)");
    dishes[0] = "K\xF6ttbullar";
    dishes[6] = "(No suggestion)";
    RecordingPrinter p;
    // The address passed here comes back in the last footer line.
    PrintMenuReport(p, dishes, "https://www.pottiva.example/");

    // The title is preceded by four empty Arial 10 lines and followed by one empty line at the
    // title's size.
    std::vector<std::string> expected = {
        "(Arial 10)",
        "(Arial 10)",
        "(Arial 10)",
        "(Arial 10)",
        InFont("Arial 20.25 bold italic", "       Menu for the week"),
        "(Arial 20.25)",
    };
    const char* days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    const char* shown[] = {"K\xC3\xB6ttbullar", "(Nothing yet)", "(Nothing yet)",  "(Nothing yet)",
                           "(Nothing yet)",     "(Nothing yet)", "(No suggestion)"};
    // For each day there is an empty Arial 16 line, then the day name after 11 spaces, with its
    // dish tabbed to 170.
    for (int d = 0; d < 7; ++d) {
        expected.push_back("(Arial 16)");
        // The dish on its day's line, every one in the same column.
        expected.push_back(InFont("Arial 16", std::string(11, ' ') + days[d]) + " + "
                           + InFont("Times New Roman 14", std::string("[at 170] ") + shown[d]));
    }
    expected.push_back("(Times New Roman 11)");
    expected.push_back("(Times New Roman 11)");
    // Both footer lines are indented by 19 spaces.
    const std::string footer(19, ' ');
    expected.push_back(InFont("Times New Roman 11", footer + "Printed from 'Pottiva'"));
    expected.push_back(InFont("Times New Roman 11", footer + "Visit us at https://www.pottiva.example/"));
    EXPECT_EQ(Described(p), expected);
    EXPECT_EQ(p.documentsEnded(), 1);
}

TEST(Printouts, ATabHoldsForTheNextTextOfItsLineOnly)
{
    RecordingPrinter p;
    p.print("day");
    // The tab applies only to the next run, "dish". " more" follows with no tab, and the tabTo(50)
    // before newLine is dropped, so "next" gets none.
    p.tabTo(100);
    p.print("dish");
    p.print(" more");
    p.tabTo(50);
    p.newLine();
    p.print("next");
    p.endDocument();
    ASSERT_EQ(p.lines().size(), 2u);
    EXPECT_EQ(Describe(p.lines()[0]), "Arial 10: day + Arial 10: [at 100] dish + Arial 10:  more");
    EXPECT_EQ(Describe(p.lines()[1]), "Arial 10: next");
    // text() joins the runs and puts a tab character where a run carries a tab.
    EXPECT_EQ(p.lines()[0].text(), "day\tdish more");
}

TEST(Printouts, RecordingPrinterEndsAnOpenLine)
{
    RecordingPrinter p;
    p.print("a");
    // Changing bold in the middle of a line starts a new run on the same line.
    p.setBold(true);
    p.print("b");
    // endDocument records the open line, so both runs appear without a newLine.
    p.endDocument();
    ASSERT_EQ(p.lines().size(), 1u);
    EXPECT_EQ(Describe(p.lines()[0]), "Arial 10: a + Arial 10 bold: b");
}
