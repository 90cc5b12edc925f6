#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <tuple>

#include "browse/booklayout.h"
#include "browse/bookpages.h"

using namespace pottiva;

namespace pottiva {
void PrintTo(const BookListEntry& e, std::ostream* os)
{
    *os << (e.heading ? "heading " : "name ") << e.index;
}
}  // namespace pottiva

namespace {

// A stand-in for the locale's caseless comparison: plain letters folded to
// upper case, which is all the cases below need. Headings compare as their
// letter, as the window's comparison gives them.
struct Caseless {
    std::vector<std::string> names;

    std::string text(const BookListEntry& e) const
    {
        return e.heading ? std::string(1, kBookLetters[e.index]) : names[e.index];
    }
    int operator()(const BookListEntry& a, const BookListEntry& b) const
    {
        std::string x = text(a);
        std::string y = text(b);
        for (auto* s : {&x, &y})
            std::transform(s->begin(), s->end(), s->begin(), [](unsigned char c) { return std::toupper(c); });
        return x.compare(y);
    }
};

// The list as the window shows it: headings as their entries, names as they are.
std::vector<std::string> Sorted(const std::vector<std::string>& names)
{
    Caseless compare{names};
    std::vector<std::string> out;
    for (const BookListEntry& e : SortBookList(names.size(), compare))
        out.push_back(e.heading ? BookHeadingEntry(kBookLetters[e.index]) : names[e.index]);
    return out;
}

std::vector<std::string> Slice(const std::vector<std::string>& list, const std::string& from, std::size_t count)
{
    const auto it = std::find(list.begin(), list.end(), from);
    if (it == list.end())
        return {};
    return {it,
            it + static_cast<std::ptrdiff_t>(std::min<std::size_t>(count, static_cast<std::size_t>(list.end() - it)))};
}

// Headings only, plus the given names under their letters, as heading flags.
std::vector<bool> Flags(const std::vector<std::string>& list)
{
    std::vector<bool> flags;
    for (const auto& e : list)
        flags.push_back(IsBookHeading(e));
    return flags;
}

}  // namespace

TEST(BookList, HeadingsStandBeforeTheirNames)
{
    const auto list = Sorted({"Banana", "apricot", "Waffles", "Apple", "7 cups", "Xmas", "(Leftovers)", "a"});
    ASSERT_EQ(list.size(), 25u + 8u);
    // Digits and signs before the first heading.
    EXPECT_EQ(Slice(list, "(Leftovers)", 3), (std::vector<std::string>{"(Leftovers)", "7 cups", "A -------"}));
    // Case-insensitive under A; the bare letter stands after its heading.
    EXPECT_EQ(Slice(list, "A -------", 5),
              (std::vector<std::string>{"A -------", "a", "Apple", "apricot", "B -------"}));
    EXPECT_EQ(Slice(list, "B -------", 3), (std::vector<std::string>{"B -------", "Banana", "C -------"}));
    // W has no heading: its names stand under V.
    EXPECT_EQ(Slice(list, "V -------", 4), (std::vector<std::string>{"V -------", "Waffles", "X -------", "Xmas"}));
    EXPECT_EQ(list.back(), "Z -------");
}

TEST(BookList, EqualNamesKeepTheCookbookOrder)
{
    Caseless compare{{"tea", "Tea", "TEA"}};
    const auto list = SortBookList(3, compare);
    const std::vector<BookListEntry> tail(list.begin() + 19, list.begin() + 24);
    // T heading, then the three names in file order, then U.
    EXPECT_EQ(tail, (std::vector<BookListEntry>{{true, 19}, {false, 0}, {false, 1}, {false, 2}, {true, 20}}));
}

TEST(BookList, HeadingEntriesAndCaptions)
{
    EXPECT_EQ(BookHeadingEntry('A'), "A -------");
    EXPECT_TRUE(IsBookHeading("A -------"));
    EXPECT_TRUE(IsBookHeading("Soup of the day --"));
    EXPECT_FALSE(IsBookHeading("Soup -"));
    EXPECT_FALSE(IsBookHeading("-"));
    EXPECT_EQ(BookHeadingCaption("A"), "- A -");
    EXPECT_EQ(BookHeadingCaption("V"), "- V/W -");
    EXPECT_EQ(BookHeadingCaption("S"), "- S -");
    EXPECT_EQ(kBookLetters.find('W'), std::string_view::npos);
    EXPECT_EQ(kBookLetterCount, 25u);
}

TEST(BookLayout, ColumnsOfTenWithHeadingsIndented)
{
    // Heading A and ten names under it: the eleventh entry opens column two.
    std::vector<std::string> names;
    for (char c = 'a'; c < 'a' + 10; ++c)
        names.push_back(std::string("Apple ") + c);
    const auto places = LayOutBook(Flags(Sorted(names)));
    ASSERT_EQ(places.size(), 35u);
    EXPECT_EQ(places[0], (TwipPoint{725, 1450}));  // the A heading
    EXPECT_EQ(places[1], (TwipPoint{500, 1930}));  // first name, under the 480 of the heading
    EXPECT_EQ(places[2], (TwipPoint{500, 2280}));  // names take 350
    EXPECT_EQ(places[9], (TwipPoint{500, 4730}));
    EXPECT_EQ(places[10], (TwipPoint{3500, 1450}));  // the eleventh entry
    EXPECT_EQ(places[11], (TwipPoint{3725, 1800}));  // the B heading
    EXPECT_EQ(places[12], (TwipPoint{3725, 2280}));  // C, under B's 480
    EXPECT_EQ(places[20], (TwipPoint{6725, 1450}));  // column three, the K heading
}

TEST(BookLayout, ColumnsLinedUpOnAnEntry)
{
    // Names alone, so every column is a plain run of 350s.
    const std::vector<bool> names(40, false);
    struct Case {
        BookColumns columns;
        std::size_t entry;
        TwipPoint place;
    };
    for (const Case c : {
             // Lined up on entry 13: the first column holds entries 0 to 2,
             // and 13 begins the third column.
             Case{{10, 13}, 0, {500, 1450}},
             Case{{10, 13}, 2, {500, 2150}},
             Case{{10, 13}, 3, {3500, 1450}},
             Case{{10, 13}, 13, {6500, 1450}},
             Case{{10, 13}, 22, {6500, 1450 + 9 * 350}},
             // On a multiple of the column, as without an anchor.
             Case{{10, 20}, 10, {3500, 1450}},
             Case{{10, 0}, 9, {500, 1450 + 9 * 350}},
             // Taller columns in a taller window.
             Case{{14, 0}, 13, {500, 1450 + 13 * 350}},
             Case{{14, 0}, 14, {3500, 1450}},
             Case{{14, 5}, 5, {3500, 1450}},
         }) {
        const auto places = LayOutBook(names, c.columns);
        EXPECT_EQ(places[c.entry], c.place) << c.columns.rows << "/" << c.columns.anchor << " entry " << c.entry;
    }
    EXPECT_EQ(BookColumnRows(0), 10);
    EXPECT_EQ(BookColumnRows(-300), 10);
    EXPECT_EQ(BookColumnRows(479), 10);
    EXPECT_EQ(BookColumnRows(5 * 480), 15);
}

TEST(BookTurning, HeadingsAloneTurnUntilZIsFirst)
{
    const auto places = LayOutBook(std::vector<bool>(25, true));
    const BookExtent extent{places.back().left, places.back().left - kBookHeadingIndent, 9135};
    BookTurn turn;
    EXPECT_FALSE(TurnLeft(turn));
    int steps = 0;
    while (TurnRight(turn, extent))
        ++steps;
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(turn.left(places.back().left), 725);
    EXPECT_FALSE(CanTurnRight(turn, extent));
    steps = 0;
    while (TurnLeft(turn))
        ++steps;
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(turn.left(places.front().left), 725);
}

TEST(BookTurning, LetterButtonsBringTheirHeadingToTheFirstColumn)
{
    // Three names under every letter: headings spread over ten columns.
    std::vector<std::string> names;
    for (char c : kBookLetters)
        for (int i = 0; i < 3; ++i)
            names.push_back(std::string(1, c) + "ish " + std::to_string(i));
    const auto list = Sorted(names);
    const auto places = LayOutBook(Flags(list));
    std::vector<std::size_t> headings;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (IsBookHeading(list[i]))
            headings.push_back(i);
    const BookExtent extent{places[headings.back()].left, places.back().left, 9135};

    struct Case {
        std::size_t button;
        int startShift;
    };
    for (const Case c : {Case{22, 0}, Case{0, 7}, Case{12, 3}, Case{24, 9}, Case{5, 5}}) {
        BookTurn turn{c.startShift};
        TurnToHeading(turn, extent, places[headings[c.button]].left);
        EXPECT_EQ(turn.left(places[headings[c.button]].left), 725) << "button " << c.button;
        EXPECT_EQ(list[headings[c.button]][0], kBookLetters[c.button]);
    }
}

TEST(BookTurning, NamesUnderTheLastLetterCanAllBeReached)
{
    // 40 names under Z: the book turns past the Z heading until the last
    // column is in the window, and no further.
    std::vector<bool> flags(25, true);
    flags.insert(flags.end(), 40, false);
    const auto places = LayOutBook(flags);
    const BookExtent extent{places[24].left, places.back().left, 9135};
    BookTurn turn;
    while (TurnRight(turn, extent)) { }
    EXPECT_EQ(turn.shift, 4);
    EXPECT_LT(turn.left(places.back().left), 9135);
    EXPECT_LT(turn.left(places[24].left), 725);
}

TEST(BookTurning, ManyNamesBeforeAKeepTheFirstColumnAsTheStart)
{
    // Twelve names of digits push the A heading into column two; "<" at
    // the start must not turn the book away from its first column.
    std::vector<bool> flags(12, false);
    flags.insert(flags.end(), 25, true);
    const auto places = LayOutBook(flags);
    const BookExtent extent{places.back().left, places.back().left, 9135};
    BookTurn turn;
    EXPECT_FALSE(CanTurnLeft(turn));
    TurnToHeading(turn, extent, places[12].left);
    EXPECT_EQ(turn.shift, 1);
    EXPECT_TRUE(TurnLeft(turn));
    EXPECT_FALSE(TurnLeft(turn));
}

TEST(BookTurning, VisibleColumns)
{
    struct Case {
        int shift, width, first, last;
    };
    for (const Case c :
         {Case{0, 9135, 0, 2}, Case{3, 9135, 3, 5}, Case{1, 9135, 1, 3}, Case{0, 6501, 0, 2}, Case{0, 6500, 0, 1}}) {
        const ColumnRange r = VisibleColumns(BookTurn{c.shift}, c.width);
        EXPECT_EQ(r.first, c.first) << c.shift << "/" << c.width;
        EXPECT_EQ(r.last, c.last) << c.shift << "/" << c.width;
    }
    // A name keeps clear of the next column and of the page's edge.
    EXPECT_EQ(BookNameRoom(500, 9135), 2850);
    EXPECT_EQ(BookNameRoom(6500, 9135), 2485);
    EXPECT_EQ(BookNameRoom(9000, 9135), 0);
}

TEST(BookLayout, UnderlineAndWindowSizes)
{
    EXPECT_EQ(UnderlineUnder({500, 1930, 1200, 225}), (TwipRect{450, 2155, 1400, 20}));
    EXPECT_EQ(RecipeListWindowSize(9135, 6000), (TwipSize{9135, 6350}));
    EXPECT_EQ(PictureWindowSize(3000, 2000), (TwipSize{3100, 2000}));
}

TEST(RecipeView, WindowAroundTheBookPicture)
{
    const RecipeViewGeometry g = LayOutRecipeView(8700, 5100);
    EXPECT_EQ(g.windowWidth, 9200);
    EXPECT_EQ(g.windowHeight, 6300);
    EXPECT_EQ(g.picture, (TwipPoint{250, 700}));
}

TEST(RecipeView, IngredientLabelAndZoom)
{
    EXPECT_EQ(IngredientLabelHeightPx(3), 116);
    EXPECT_EQ(IngredientLabelHeightPx(0), 29);
    ViewZoom z{IngredientLabelHeightPx(3)};
    z = ZoomIn(ZoomIn(z));
    EXPECT_EQ(z.ingredientPoints, 16.0);
    EXPECT_EQ(z.methodPoints, 13.75);
    z = ZoomOut(z);
    EXPECT_EQ(z, (ViewZoom{464, 12.0, 9.75}));
    EXPECT_EQ(IngredientTopPx(5), -50);
}

TEST(RecipeView, StepsRunRound)
{
    struct Case {
        int selected, count, next, previous;
    };
    for (const Case c : {Case{2, 3, 0, 1}, Case{0, 3, 1, 2}, Case{1, 3, 2, 0}, Case{-1, 3, 0, 2}, Case{0, 1, 0, 0},
                         Case{-1, 0, -1, -1}}) {
        EXPECT_EQ(NextName(c.selected, c.count), c.next) << c.selected << "/" << c.count;
        EXPECT_EQ(PreviousName(c.selected, c.count), c.previous) << c.selected << "/" << c.count;
    }
}

// The window's book without the window: labels, captions, turning and the gap.
TEST(BookPages, LabelsCaptionsTurnsAndTheGapOfADelete)
{
    const std::vector<std::string> names = {"Banana", "apple", "Vodka punch", "Soup --", "Apple"};
    Caseless compare{names};
    const std::vector<BookListEntry> order = SortBookList(names.size(), compare);
    EXPECT_EQ(BookListEntries(names, order)[0], "A -------");

    BookPages pages;
    pages.layOut(names, order, 9000);
    // 25 letter headings plus the name that ends with "--", which is laid
    // out as a heading and shows its first character.
    EXPECT_EQ(pages.headingCount(), 26);
    EXPECT_EQ(pages.recipeCount(), 4);
    EXPECT_EQ(pages.heading(1)->caption, "- A -");
    const PageEntry* apple = pages.recipe(1);
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->caption, "apple");
    EXPECT_EQ(apple->place, (TwipPoint{500, 1450 + 480}));
    bool sawSoup = false, sawVw = false;
    for (const PageEntry& e : pages.entries()) {
        sawSoup |= e.heading && e.name == "Soup --" && e.caption == "- S -";
        sawVw |= e.heading && e.caption == "- V/W -";
    }
    EXPECT_TRUE(sawSoup);
    EXPECT_TRUE(sawVw);
    EXPECT_EQ(pages.recipe(0), nullptr);
    EXPECT_EQ(pages.recipe(5), nullptr);

    // A letter near the end turns the book; its entries come into sight.
    EXPECT_TRUE(pages.turnToLetter(24));
    EXPECT_GT(pages.columnsTurned(), 0);
    const auto [first, end] = pages.entriesInSight();
    EXPECT_LT(first, end);
    EXPECT_EQ(pages.placeNow(*pages.recipe(1)).left, 500 - 3000 * pages.columnsTurned());
    while (pages.turnLeft()) { }
    EXPECT_EQ(pages.columnsTurned(), 0);

    // Deleting "Apple" (second of the two) leaves its place empty; the rest
    // stand where they stood.
    const int label = pages.findRecipe("Apple");
    EXPECT_EQ(label, 2);
    const TwipPoint banana = pages.recipe(3)->place;
    EXPECT_TRUE(pages.hideRecipe(label));
    EXPECT_FALSE(pages.hideRecipe(label));
    EXPECT_TRUE(pages.recipe(label)->hidden);
    EXPECT_EQ(pages.recipe(label)->caption, "");
    EXPECT_EQ(pages.findRecipe("Apple"), 0);
    EXPECT_EQ(pages.recipe(3)->place, banana);
}

// Records of one name keep their cookbook order in the book, each label
// knows which of them it shows, and a deleted one moves the later ones up.
TEST(BookPages, RecordsOfOneNameKeepTheirPlaceInTheBook)
{
    const std::vector<std::string> names = {"Soup", "Bread", "Soup", "Soup"};
    Caseless compare{names};
    BookPages pages;
    pages.layOut(names, SortBookList(names.size(), compare), 9000);
    // Bread is label 1; the soups follow in cookbook order.
    for (int label = 2; label <= 4; ++label) {
        EXPECT_EQ(pages.recipe(label)->name, "Soup");
        EXPECT_EQ(pages.recipe(label)->occurrence, static_cast<std::size_t>(label - 2));
        EXPECT_EQ(pages.findRecipe("Soup", static_cast<std::size_t>(label - 2)), label);
    }
    EXPECT_EQ(pages.findRecipe("Soup", 3), 0);

    EXPECT_EQ(pages.removeRecord("Soup", 1), 3);
    EXPECT_TRUE(pages.recipe(3)->hidden);
    EXPECT_EQ(pages.findRecipe("Soup", 0), 2);
    EXPECT_EQ(pages.findRecipe("Soup", 1), 4);
    EXPECT_EQ(pages.findRecipe("Soup", 2), 0);
    EXPECT_EQ(pages.removeRecord("Soup", 2), 0);
}

// A letter turns the book until its heading stands at the top of the first
// column, wherever the heading fell among the columns; ">" and "<" keep the
// columns lined up on it, and a new window size lays the book out again.
TEST(BookPages, LetterHeadingTopsTheFirstColumn)
{
    // Three names under every letter: four entries a letter, so most
    // headings fall inside a column of ten.
    std::vector<std::string> names;
    for (char c : kBookLetters)
        for (int i = 0; i < 3; ++i)
            names.push_back(std::string(1, c) + "ish " + std::to_string(i));
    Caseless compare{names};
    const std::vector<BookListEntry> order = SortBookList(names.size(), compare);
    BookPages pages;
    pages.layOut(names, order, 9135);
    const auto topOfSight = [&pages] { return static_cast<int>(pages.entriesInSight().first); };
    for (const int letter : {1, 22, 0, 13, 24, 2}) {
        EXPECT_TRUE(pages.turnToLetter(letter));
        const int heading = pages.headingEntry(letter + 1);
        EXPECT_EQ(pages.placeNow(*pages.heading(letter + 1)), (TwipPoint{725, 1450})) << letter;
        EXPECT_EQ(topOfSight(), heading) << letter;
        // The same letter again moves nothing.
        EXPECT_FALSE(pages.turnToLetter(letter));
        // A column on and back: the heading tops its column throughout.
        if (pages.turnRight()) {
            EXPECT_EQ(pages.placeNow(*pages.heading(letter + 1)), (TwipPoint{725 - 3000, 1450}));
            EXPECT_TRUE(pages.turnLeft());
        }
        EXPECT_EQ(topOfSight(), heading);
        // Every name still stands in book order, column by column.
        for (std::size_t e = 1; e < pages.entries().size(); ++e) {
            const TwipPoint a = pages.entries()[e - 1].place;
            const TwipPoint b = pages.entries()[e].place;
            const bool sameColumn = std::abs(b.left - a.left) <= kBookHeadingIndent && b.top > a.top;
            const bool nextColumn = b.left - a.left >= kBookColumnWidth - kBookHeadingIndent && b.top == kBookTop;
            EXPECT_TRUE(sameColumn || nextColumn) << "entry " << e;
        }
    }

    // A window twice as wide and 1440 higher: six columns of thirteen.
    pages.turnToLetter(5);
    const auto before = pages.entriesInSight();
    const std::vector<PageEntry> placesBefore = pages.entries();
    EXPECT_TRUE(pages.reshape(2 * 9135, BookColumnRows(1440)));
    EXPECT_EQ(pages.columns().rows, 13);
    const auto wide = pages.entriesInSight();
    EXPECT_EQ(wide.first, before.first);
    EXPECT_EQ(wide.second - wide.first, 6u * 13u);
    EXPECT_EQ(pages.placeNow(*pages.heading(6)), (TwipPoint{725, 1450}));
    // The normal size again gives the book as it was.
    EXPECT_TRUE(pages.reshape(9135, kBookColumnEntries));
    EXPECT_FALSE(pages.reshape(9135, kBookColumnEntries));
    EXPECT_EQ(pages.entriesInSight(), before);
    for (std::size_t e = 0; e < placesBefore.size(); ++e)
        EXPECT_EQ(pages.entries()[e].place, placesBefore[e].place) << "entry " << e;
}

// The keyboard's way through the names: book order past headings and gaps,
// sideways by column at the same height, a letter's first name, and the
// turning that brings a far name into the window.
TEST(BookPages, KeyboardWalksNamesColumnsAndLetters)
{
    std::vector<std::string> names;
    for (char c = 'A'; c <= 'D'; ++c)
        for (int i = 0; i < 12; ++i)
            names.push_back(std::string(1, c) + "dish " + std::to_string(10 + i));
    names.push_back("Zest");
    Caseless compare{names};
    const std::vector<BookListEntry> order = SortBookList(names.size(), compare);
    BookPages pages;
    pages.layOut(names, order, 9000);
    const auto& entries = pages.entries();
    const auto nameOf = [&](int e) { return e < 0 ? std::string("-") : entries[static_cast<std::size_t>(e)].name; };

    const int first = pages.firstRecipeEntry();
    EXPECT_EQ(nameOf(first), "Adish 10");
    EXPECT_EQ(pages.stepRecipe(first, -1), -1);
    EXPECT_EQ(nameOf(pages.lastRecipeEntry()), "Zest");
    EXPECT_EQ(pages.stepRecipe(pages.lastRecipeEntry(), 1), -1);
    // Down from the last A name passes the B heading.
    const int lastA = pages.recipeEntry(12);
    EXPECT_EQ(nameOf(lastA), "Adish 21");
    EXPECT_EQ(nameOf(pages.stepRecipe(lastA, 1)), "Bdish 10");

    // Sideways keeps the row; a heading in that row gives the nearest name.
    const int rows = static_cast<int>(kBookColumnEntries);
    const int right = pages.recipeInNextColumn(first, 1);
    EXPECT_EQ(right / rows, first / rows + 1);
    EXPECT_EQ(pages.recipeInNextColumn(right, -1), first);
    EXPECT_EQ(pages.recipeInNextColumn(first, -1), -1);
    EXPECT_EQ(pages.recipeInNextColumn(pages.lastRecipeEntry(), 1), -1);

    // Letters: a letter with names, one without.
    EXPECT_EQ(nameOf(pages.firstRecipeUnderLetter(2)), "Cdish 10");
    EXPECT_EQ(pages.firstRecipeUnderLetter(5), -1);
    EXPECT_EQ(nameOf(pages.firstRecipeUnderLetter(24)), "Zest");
    EXPECT_EQ(pages.firstRecipeUnderLetter(25), -1);

    // A deleted name is passed over.
    ASSERT_TRUE(pages.hideRecipe(2));
    EXPECT_EQ(nameOf(pages.stepRecipe(first, 1)), "Adish 12");

    // The last name is far to the right: the book turns to it and back.
    const int zest = pages.lastRecipeEntry();
    EXPECT_TRUE(pages.bringIntoSight(zest));
    auto [from, to] = pages.entriesInSight();
    EXPECT_TRUE(static_cast<std::size_t>(zest) >= from && static_cast<std::size_t>(zest) < to);
    EXPECT_FALSE(pages.bringIntoSight(zest));
    EXPECT_TRUE(pages.bringIntoSight(first));
    std::tie(from, to) = pages.entriesInSight();
    EXPECT_TRUE(static_cast<std::size_t>(first) >= from && static_cast<std::size_t>(first) < to);
}
