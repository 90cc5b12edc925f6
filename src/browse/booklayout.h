#pragma once

// The numbers of the recipe browsing windows, in twips unless a name says
// pixels: the order of the recipe list with its letter headings, the columns
// of the book, turning it sideways, and the sizes of the recipe view. No Qt:
// the windows measure and draw, these decide where things go.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/placement.h"

namespace pottiva {

// ---- The list of names with its headings ----

// The letters with a heading of their own. There is no W: its names stand
// under V, whose heading says so.
inline constexpr std::string_view kBookLetters = "ABCDEFGHIJKLMNOPQRSTUVXYZ";
inline constexpr std::size_t kBookLetterCount = kBookLetters.size();

// The list entry of a letter's heading: "A -------".
std::string BookHeadingEntry(char letter);
// Any entry that ends with "--" is treated as a heading, a name too.
bool IsBookHeading(std::string_view entry);
// What a heading label shows, from the entry's first character:
// "- A -", and "- V/W -" for V.
std::string BookHeadingCaption(std::string_view firstCharacter);

// One entry of the sorted list: a letter heading (index into kBookLetters)
// or a recipe name (index into the names as the cookbook lists them).
struct BookListEntry {
    bool heading = false;
    std::size_t index = 0;
    bool operator==(const BookListEntry&) const = default;
};

// The locale's case-insensitive comparison of the texts of two entries
// (negative, zero, positive). A heading entry compares as its letter alone.
using BookCompare = std::function<int(const BookListEntry& a, const BookListEntry& b)>;

// The 25 headings and `nameCount` names in the list's order. A heading
// compares as its bare letter and wins a tie, so it stands directly before
// every name that begins with its letter (in any case), a name whose letter
// has no heading falls under the heading before it, and names that sort
// before "A" (digits, signs) come first. Equal names keep the cookbook's order.
std::vector<BookListEntry> SortBookList(std::size_t nameCount, const BookCompare& compare);

// ---- The book: columns of ten entries ----

inline constexpr int kBookColumnEntries = 10;
inline constexpr int kBookFirstLeft = 500;
inline constexpr int kBookTop = 1450;
inline constexpr int kBookColumnWidth = 3000;
inline constexpr int kBookHeadingIndent = 225;
inline constexpr int kBookHeadingStep = 480;
inline constexpr int kBookNameStep = 350;
// Where a heading in the first column stands.
inline constexpr int kBookHomeHeadingLeft = kBookFirstLeft + kBookHeadingIndent;

// How the entries fall into columns: `rows` entries to a column, and the
// columns lined up so that entry `anchor` begins one. The first column
// then holds only the entries before the anchor's column, when they are
// fewer than a column; with the anchor at 0 every column is full.
struct BookColumns {
    int rows = kBookColumnEntries;
    std::size_t anchor = 0;

    // The places left empty at the top of the first column.
    constexpr std::size_t lead() const
    {
        const auto r = static_cast<std::size_t>(std::max(1, rows));
        return (r - anchor % r) % r;
    }
    constexpr int column(std::size_t entry) const
    {
        return static_cast<int>((entry + lead()) / static_cast<std::size_t>(std::max(1, rows)));
    }
    // The first entry of column c, as a place that may lie before entry 0.
    constexpr std::ptrdiff_t start(int c) const
    {
        return static_cast<std::ptrdiff_t>(c) * std::max(1, rows) - static_cast<std::ptrdiff_t>(lead());
    }
    bool operator==(const BookColumns&) const = default;
};

// The entries to a column in a window `extraHeight` twips higher than its
// normal size: ten, and one more for every heading's height the window
// has grown, so that a column full of headings still fits above the line.
constexpr int BookColumnRows(int extraHeight)
{
    return kBookColumnEntries + std::max(0, extraHeight) / kBookHeadingStep;
}

// The place of every entry before the book is turned, in list order:
// column k starts at 500 + 3000 k, top 1450; a heading is indented 225 and
// takes 480 down, a name 350.
std::vector<TwipPoint> LayOutBook(const std::vector<bool>& heading, const BookColumns& columns = {});

// ---- Turning the book ----

// The book as it is turned: every label stands `shift` columns further left
// than its laid-out place.
struct BookTurn {
    int shift = 0;
    int left(int laidOutLeft) const { return laidOutLeft - kBookColumnWidth * shift; }
};

// What decides the turns: the laid-out left of the last heading, of the
// last entry, and the width of the window that shows the book.
struct BookExtent {
    int lastHeadingLeft = kBookHomeHeadingLeft;
    int lastEntryLeft = kBookFirstLeft;
    int viewWidth = 0;
};

// ">" turns while the last heading is not yet in the first column
// (left > 2725), and also while the last entry lies beyond the window, so
// that the names under the last letter can all be reached.
bool CanTurnRight(const BookTurn& turn, const BookExtent& extent);
// "<" turns while the first column is not in its place.
bool CanTurnLeft(const BookTurn& turn);
// One step; false when the book does not move.
bool TurnRight(BookTurn& turn, const BookExtent& extent);
bool TurnLeft(BookTurn& turn);
// A letter button: turn until the heading that laid out at
// `headingLeft` stands at 725 (or the book cannot turn further).
void TurnToHeading(BookTurn& turn, const BookExtent& extent, int headingLeft);

// The columns a window of `viewWidth` twips shows when turned by `turn`,
// first and last inclusive. A column turned out of the window shows nothing:
// no name reaches past its own column.
struct ColumnRange {
    int first = 0;
    int last = -1;
};
ColumnRange VisibleColumns(const BookTurn& turn, int viewWidth);

// The room a recipe name has at `left` (as the book is turned now): its
// column less a gap before the next one, and never past the page's right
// edge. A longer name is shown shortened to it.
inline constexpr int kBookNameGap = 150;
constexpr int BookNameRoom(int left, int viewWidth)
{
    const int right = std::min(left + kBookColumnWidth, viewWidth) - kBookNameGap;
    return std::max(0, right - left);
}

// The bar under the name the mouse points at.
constexpr TwipRect UnderlineUnder(const TwipRect& label)
{
    return {label.left - 50, label.top + label.height, label.width + 200, 20};
}

// The recipe list window: as wide as its picture, 350 higher, 500 above
// the middle of the screen.
struct TwipSize {
    int width = 0;
    int height = 0;
    bool operator==(const TwipSize&) const = default;
};
constexpr TwipSize RecipeListWindowSize(int pictureWidth, int pictureHeight)
{
    return {pictureWidth, pictureHeight + 350};
}
inline constexpr int kRecipeListAbove = 500;

// ---- The recipe view ----

// The recipe view's window around its book picture: 500 wider, 1200
// higher, the picture centred in it and then 100 lower.
struct RecipeViewGeometry {
    int windowWidth = 0;
    int windowHeight = 0;
    TwipPoint picture;
};
RecipeViewGeometry LayOutRecipeView(int pictureWidth, int pictureHeight);

// The ingredient label is 29 pixels for every ingredient line and one more.
constexpr int IngredientLabelHeightPx(std::size_t lines)
{
    return 29 * (static_cast<int>(lines) + 1);
}
inline constexpr int kIngredientLabelStartPx = 185;

// Text sizes of the view. "+" doubles the ingredient label and makes both
// texts 2 points larger; "-" gives the normal sizes back and leaves the
// label as high as it is.
struct ViewZoom {
    int ingredientHeightPx = kIngredientLabelStartPx;
    double ingredientPoints = 12.0;
    double methodPoints = 9.75;
    bool operator==(const ViewZoom&) const = default;
};
ViewZoom ZoomIn(ViewZoom zoom);
ViewZoom ZoomOut(ViewZoom zoom);

// The ingredient label scrolls by ten pixels per step of its scroll bar.
constexpr int IngredientTopPx(int scrollValue)
{
    return -10 * scrollValue;
}

// "<" and ">" of the view run round the sorted names; nothing selected
// counts as before the first. -1 when there are no names.
int NextName(int selected, int count);
int PreviousName(int selected, int count);

// The picture window: 100 wider than its picture, as high.
constexpr TwipSize PictureWindowSize(int pictureWidth, int pictureHeight)
{
    return {pictureWidth + 100, pictureHeight};
}

}  // namespace pottiva
