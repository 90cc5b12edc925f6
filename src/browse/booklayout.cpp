/*
 * Pure twip arithmetic for the recipe book windows: the sorted list of letter headings and names,
 * the placing of entries in columns, sideways turning by whole columns, the size of the recipe
 * view, its zoom, and stepping round the names. The functions share no state. The only thing they
 * change is a BookTurn passed by reference, and only one column per TurnRight or TurnLeft call.
 */
#include "browse/booklayout.h"

#include <algorithm>

namespace pottiva {

// For example, 'B' gives "B -------", which ends in "--", so IsBookHeading recognises it.
std::string BookHeadingEntry(char letter)
{
    return std::string(1, letter) + " -------";
}

bool IsBookHeading(std::string_view entry)
{
    // The size test keeps substr inside the string, so "" and "-" are not headings.
    return entry.size() >= 2 && entry.substr(entry.size() - 2) == "--";
}

std::string BookHeadingCaption(std::string_view firstCharacter)
{
    if (firstCharacter == "V")
        return "- V/W -";
    return "- " + std::string(firstCharacter) + " -";
}

std::vector<BookListEntry> SortBookList(std::size_t nameCount, const BookCompare& compare)
{
    std::vector<BookListEntry> list;
    // The 25 headings take indices 0 to 24 and the names follow with their cookbook indices, so
    // the comparator can tell each entry's source.
    list.reserve(kBookLetterCount + nameCount);
    for (std::size_t i = 0; i < kBookLetterCount; ++i)
        list.push_back({true, i});
    for (std::size_t i = 0; i < nameCount; ++i)
        list.push_back({false, i});
    // A stable sort keeps the headings in letter order and equal names in
    // the order the cookbook holds them.
    std::stable_sort(list.begin(), list.end(), [&compare](const BookListEntry& a, const BookListEntry& b) {
        const int c = compare(a, b);
        if (c != 0)
            return c < 0;
        // On a tie the heading goes first. For example, the heading for A compared with the name
        // "a" is ordered before it.
        return a.heading && !b.heading;
    });
    return list;
}

std::vector<TwipPoint> LayOutBook(const std::vector<bool>& heading, const BookColumns& columns)
{
    std::vector<TwipPoint> places;
    places.reserve(heading.size());
    int top = kBookTop;
    for (std::size_t i = 0; i < heading.size(); ++i) {
        const int column = columns.column(i);
        // Each new column restarts at the top. Where a column starts depends on columns.column,
        // which also counts the lead gap.
        if (i == 0 || column != columns.column(i - 1))
            top = kBookTop;
        // For example, column 2 starts at 500 + 3000 × 2 = 6500, and a heading in it stands at
        // 6725.
        const int columnLeft = kBookFirstLeft + kBookColumnWidth * column;
        if (heading[i]) {
            places.push_back({columnLeft + kBookHeadingIndent, top});
            top += kBookHeadingStep;
        } else {
            places.push_back({columnLeft, top});
            top += kBookNameStep;
        }
    }
    return places;
}

bool CanTurnRight(const BookTurn& turn, const BookExtent& extent)
{
    // Any left past 2725 is beyond the first column's heading place.
    constexpr int firstColumnLimit = 2725;
    // With the last heading laid out at 6725, shift 1 gives 3725 > 2725, so the book can still
    // turn, and shift 2 gives 725, so it cannot. Separately, with a view width of 9000, a last
    // entry at 9500 still allows a turn at shift 0.
    return turn.left(extent.lastHeadingLeft) > firstColumnLimit || turn.left(extent.lastEntryLeft) >= extent.viewWidth;
}

bool CanTurnLeft(const BookTurn& turn)
{
    return turn.shift > 0;
}

bool TurnRight(BookTurn& turn, const BookExtent& extent)
{
    if (!CanTurnRight(turn, extent))
        return false;
    ++turn.shift;
    return true;
}

bool TurnLeft(BookTurn& turn)
{
    if (!CanTurnLeft(turn))
        return false;
    --turn.shift;
    return true;
}

void TurnToHeading(BookTurn& turn, const BookExtent& extent, int headingLeft)
{
    // The loop ends when the heading reaches 725 or when a turn is refused, so a heading that can
    // never reach 725 does not loop forever.
    while (turn.left(headingLeft) != kBookHomeHeadingLeft) {
        const bool moved = turn.left(headingLeft) > kBookHomeHeadingLeft ? TurnRight(turn, extent) : TurnLeft(turn);
        if (!moved)
            break;
    }
}

ColumnRange VisibleColumns(const BookTurn& turn, int viewWidth)
{
    ColumnRange range;
    range.first = turn.shift;
    // Column c stands at 500 + 3000 (c - shift); it shows while that is
    // inside the window.
    int c = turn.shift;
    // For example, with shift 1 and width 7000, columns 1, 2 and 3 start at 500, 3500 and 6500,
    // and column 4 would start at 9500, so the range is 1 to 3. A column counts once its left edge
    // is inside the window.
    while (kBookFirstLeft + kBookColumnWidth * (c - turn.shift) < viewWidth)
        ++c;
    range.last = c - 1;
    return range;
}

RecipeViewGeometry LayOutRecipeView(int pictureWidth, int pictureHeight)
{
    RecipeViewGeometry g;
    g.windowWidth = pictureWidth + 500;
    g.windowHeight = pictureHeight + 1200;
    g.picture = CenterInParent(g.windowWidth, g.windowHeight, pictureWidth, pictureHeight);
    // The 100 is applied after centring, so the picture ends up below the middle.
    g.picture.top += 100;
    return g;
}

ViewZoom ZoomIn(ViewZoom zoom)
{
    // Repeated zooming compounds: the height goes 185, 370, 740 while the point sizes rise by 2
    // each time, for example 12, 14, 16.
    zoom.ingredientHeightPx *= 2;
    zoom.ingredientPoints += 2;
    zoom.methodPoints += 2;
    return zoom;
}

ViewZoom ZoomOut(ViewZoom zoom)
{
    zoom.ingredientPoints = 12.0;
    zoom.methodPoints = 9.75;
    return zoom;
}

int NextName(int selected, int count)
{
    if (count <= 0)
        return -1;
    // This wraps round. For example, with count 3, selected 2 gives 0, and nothing selected (-1)
    // also gives 0.
    if (selected < 0 || selected >= count - 1)
        return 0;
    return selected + 1;
}

int PreviousName(int selected, int count)
{
    if (count <= 0)
        return -1;
    // Going back from the first name, or from no selection, wraps to the last name, count − 1.
    if (selected <= 0 || selected >= count)
        return count - 1;
    return selected - 1;
}

}  // namespace pottiva
