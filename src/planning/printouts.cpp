#include "planning/printouts.h"

#include "data/codec.h"
#include "planning/compose.h"

namespace pottiva {

namespace {

// The print window's fonts: a small fixed font for the left margin, and
// the text font whose size the kinds of line are measured from.
constexpr std::string_view kMarginFont = "Courier New";
constexpr double kMarginSize = 8.25;
constexpr std::string_view kMargin = "   ";
constexpr std::string_view kTextFont = "Times New Roman";
constexpr double kTextSize = 12;

enum class Kind { Title, Heading, Body };

// Every line of the print window starts with the margin in its own font,
// then the text in the text font at the size of its kind.
void Line(TextPrinter& p, Kind kind, std::string_view utf8)
{
    p.setFontName(kMarginFont);
    p.setFontSize(kMarginSize);
    p.print(kMargin);
    p.setFontName(kTextFont);
    switch (kind) {
    case Kind::Title:
        p.setFontSize(kTextSize * 2);
        p.print(utf8);
        p.newLine();
        break;
    case Kind::Heading:
        p.setFontSize(kTextSize);
        p.setBold(true);
        p.print(utf8);
        p.newLine();
        p.setBold(false);
        break;
    case Kind::Body:
        p.setFontSize(kTextSize - 2);
        p.print(utf8);
        p.newLine();
        break;
    }
}

void Heading(TextPrinter& p, std::string_view utf8 = {})
{
    Line(p, Kind::Heading, utf8);
}

void Body(TextPrinter& p, std::string_view cp1252)
{
    Line(p, Kind::Body, Cp1252ToUtf8(cp1252));
}

// The weekly menu's fonts.
constexpr std::string_view kReportFont = "Arial";
constexpr double kReportTitleSize = 20.25;
constexpr double kReportDaySize = 16;
constexpr std::string_view kDishFont = "Times New Roman";
constexpr double kDishSize = 14;
// Where the dishes stand beside their days, in points from the left of the
// printed area: past the widest day name ("           Wednesday" in Arial
// 16 is some 130 points), so every dish starts in the same column.
constexpr double kDishColumn = 170;
constexpr double kFooterSize = 11;

}  // namespace

std::vector<std::string_view> WrapMethodLine(std::string_view line)
{
    std::vector<std::string_view> pieces;
    while (line.size() > kWrapLimit) {
        const std::size_t space = line.rfind(' ', kWrapLimit);
        const std::size_t length = space == std::string_view::npos ? kWrapLimit : space + 1;
        pieces.push_back(line.substr(0, length));
        line.remove_prefix(length);
    }
    pieces.push_back(line);
    return pieces;
}

void PrintRecipe(TextPrinter& p, const Recipe& recipe)
{
    Heading(p);
    Heading(p);
    Line(p, Kind::Title, Cp1252ToUtf8(recipe.name));
    Heading(p, "(Serves " + Cp1252ToUtf8(recipe.servings) + ")");
    Heading(p, "Time to cook: " + Cp1252ToUtf8(recipe.time) + " min");
    Heading(p);
    Heading(p, "Ingredients:");
    for (const std::string& l : recipe.ingredients)
        Body(p, l);
    Heading(p);
    Heading(p, "Att g\xC3\xB6ra:");
    for (const std::string& l : recipe.method) {
        for (std::string_view piece : WrapMethodLine(l))
            Body(p, piece);
    }
    p.endDocument();
}

void PrintGroceryList(TextPrinter& p, const Recipe& recipe)
{
    Heading(p);
    Heading(p, "Grocery list");
    // Which recipe the list is for: lists of several recipes on the table
    // look alike.
    Heading(p, Cp1252ToUtf8(recipe.name));
    Heading(p);
    for (const std::string& l : recipe.ingredients)
        Body(p, l);
    p.endDocument();
}

void PrintShoppingList(TextPrinter& p, const std::vector<std::string>& lines)
{
    Heading(p);
    Line(p, Kind::Title, "Shopping list");
    Heading(p);
    for (const std::string& l : lines)
        Body(p, l);
    p.endDocument();
}

void PrintMenuReport(TextPrinter& p, const std::array<std::string, 7>& dishes, std::string_view homePageUrl)
{
    for (int i = 0; i < 4; ++i)
        p.newLine();
    p.setFontName(kReportFont);
    p.setFontSize(kReportTitleSize);
    p.setBold(true);
    p.setItalic(true);
    p.print("       Menu for the week");
    p.newLine();
    p.newLine();
    p.setBold(false);
    p.setItalic(false);
    p.setFontSize(kReportDaySize);
    // Each dish on its day's line, all of them in one column beside the
    // days, so that a glance along the line finds the day's dish.
    for (std::size_t d = 0; d < dishes.size(); ++d) {
        p.setFontName(kReportFont);
        p.setFontSize(kReportDaySize);
        p.newLine();
        p.print("           " + std::string(kDayNames[d]));
        p.setFontName(kDishFont);
        p.setFontSize(kDishSize);
        p.tabTo(kDishColumn);
        p.print(Cp1252ToUtf8(dishes[d]));
        p.newLine();
    }
    p.setFontSize(kFooterSize);
    p.newLine();
    p.newLine();
    p.print("                   Printed from 'Pottiva'");
    p.newLine();
    p.print("                   Visit us at " + std::string(homePageUrl));
    p.newLine();
    p.endDocument();
}

}  // namespace pottiva
