#pragma once

// The recipe list's laid-out book without the window: which entry stands
// where, what each label shows, which labels are recipes and which headings,
// how the book is turned, and the gap a deleted recipe leaves. No Qt: the
// window makes labels for the columns in sight and draws them.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "browse/booklayout.h"

namespace pottiva {

// One laid-out entry: a heading label or a recipe label.
struct PageEntry {
    std::string caption;  // what the label shows (Windows-1252)
    std::string name;  // the recipe name as the cookbook holds it; empty for a letter heading
    std::size_t occurrence = 0;  // which record of that name, from the top of the cookbook
    TwipPoint place;  // before the book is turned
    bool heading = false;
    int label = 0;  // its number among the recipe or the heading labels, from 1
    bool hidden = false;  // a deleted recipe: its place stays empty
};

// The sorted list as the list box holds it: "A -------" and the names.
std::vector<std::string> BookListEntries(const std::vector<std::string>& names,
                                         const std::vector<BookListEntry>& order);

// The laid-out pages stay as they were laid out while the window is open:
// a deleted recipe leaves a gap rather than moving the names after it.
class BookPages {
public:
    // `names` as the cookbook lists them, `order` the sorted list of
    // headings and name numbers; `viewWidth` the width of the window in twips.
    void layOut(const std::vector<std::string>& names, const std::vector<BookListEntry>& order, int viewWidth);
    // The same with `occurrences` (see NameOccurrences) known already.
    void layOut(const std::vector<std::string>& names, const std::vector<std::size_t>& occurrences,
                const std::vector<BookListEntry>& order, int viewWidth);

    const std::vector<PageEntry>& entries() const { return m_entries.all(); }
    int recipeCount() const { return static_cast<int>(m_recipeEntry.size()) - 1; }
    int headingCount() const { return static_cast<int>(m_headingEntry.size()) - 1; }
    // The entry of a recipe or heading label (from 1), or -1.
    int recipeEntry(int label) const;
    int headingEntry(int label) const;
    const PageEntry* recipe(int label) const;
    const PageEntry* heading(int label) const;

    // Where an entry stands as the book is turned now, in twips.
    TwipPoint placeNow(const PageEntry& entry) const { return {m_turn.left(entry.place.left), entry.place.top}; }
    // The entries of the columns in sight, first and one past the last.
    std::pair<std::size_t, std::size_t> entriesInSight() const;

    bool turnRight() { return TurnRight(m_turn, m_extent); }
    bool turnLeft() { return TurnLeft(m_turn); }
    // A letter button (index into kBookLetters): the columns are lined up
    // so that the letter's heading begins one, and the book is turned until
    // that column is the first in the window. False when nothing moved.
    bool turnToLetter(int index);
    int columnsTurned() const { return m_turn.shift; }
    const BookColumns& columns() const { return m_columns; }

    // The window took a new size: `viewWidth` twips wide, `rows` entries to
    // a column. The book is laid out again, lined up as it was, and turned
    // so that the entry at the top of the first column in the window stays
    // in the first column. False when nothing changed.
    bool reshape(int viewWidth, int rows);

    // The keyboard's way through the names, as entries (-1: none). Deleted
    // names are passed over; headings are never stopped at.
    int firstRecipeEntry() const { return stepRecipe(-1, 1); }
    int lastRecipeEntry() const { return stepRecipe(static_cast<int>(m_entries.size()), -1); }
    // The next (`step` 1) or previous (-1) name in book order.
    int stepRecipe(int entry, int step) const;
    // The name nearest in height in the next column to the right
    // (`direction` 1) or left (-1) that holds one.
    int recipeInNextColumn(int entry, int direction) const;
    // The first name under a letter's heading, -1 when it has none.
    int firstRecipeUnderLetter(int index) const;
    // Turns the book until the entry's column is in the window; false when
    // it was already there.
    bool bringIntoSight(int entry);

    // Leaves the place of a recipe label empty; answers whether it was shown.
    bool hideRecipe(int label);
    // The shown recipe label of a record (its name and which of that name),
    // or 0.
    int findRecipe(std::string_view name, std::size_t occurrence = 0) const;
    // A record deleted from the cookbook: its label's place is left empty
    // and the later records of its name move up one. Answers the label, or 0.
    int removeRecord(std::string_view name, std::size_t occurrence);

private:
    // Places every entry by `m_columns`, and what decides the turns.
    void placeEntries();
    void measure();

    // The entries are shared by copies of the pages until one of them
    // changes an entry: a window laid out on a cookbook it laid out before
    // takes them at no cost.
    class SharedEntries {
    public:
        const PageEntry& operator[](std::size_t i) const { return (*m_entries)[i]; }
        std::size_t size() const { return m_entries->size(); }
        bool empty() const { return m_entries->empty(); }
        const std::vector<PageEntry>& all() const { return *m_entries; }
        // A new book, not shared with anyone.
        std::vector<PageEntry>& renew()
        {
            m_entries = std::make_shared<std::vector<PageEntry>>();
            return *m_entries;
        }
        std::vector<PageEntry>& edit()
        {
            if (m_entries.use_count() > 1)
                m_entries = std::make_shared<std::vector<PageEntry>>(*m_entries);
            return *m_entries;
        }

    private:
        std::shared_ptr<std::vector<PageEntry>> m_entries = std::make_shared<std::vector<PageEntry>>();
    };

    SharedEntries m_entries;
    std::vector<int> m_recipeEntry{0};
    std::vector<int> m_headingEntry{0};
    std::vector<int> m_letterEntry;
    BookColumns m_columns;
    BookTurn m_turn;
    BookExtent m_extent;
};

}  // namespace pottiva
