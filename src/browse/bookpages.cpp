/*
 * BookPages keeps the recipe book as laid out. layOut makes one PageEntry per sorted list entry,
 * with its place, caption and label number. It also fills three tables: recipe labels to entries,
 * heading labels to entries (both keep a dummy slot 0, so labels start at 1), and letter indices
 * to their heading entry. m_columns, m_turn and m_extent together decide where entries stand now
 * and what is in sight. Every placement is followed by measure, so the turning limits match it.
 * Entries live in a copy-on-write vector, renewed for a new layout and copied by edit before a
 * change. Deleted recipes are hidden, so labels and places never move.
 */
#include "browse/bookpages.h"

#include <algorithm>

#include "data/recipebook.h"

namespace pottiva {

void BookPages::layOut(const std::vector<std::string>& names, const std::vector<BookListEntry>& order, int viewWidth)
{
    layOut(names, NameOccurrences(names), order, viewWidth);
}

void BookPages::layOut(const std::vector<std::string>& names, const std::vector<std::size_t>& occurrences,
                       const std::vector<BookListEntry>& order, int viewWidth)
{
    // The names are tested as the cookbook holds them: "-" is the same byte.
    std::vector<bool> heading;
    heading.reserve(order.size());
    for (const BookListEntry& e : order)
        heading.push_back(e.heading || IsBookHeading(names[e.index]));
    // A fresh layout starts from the default columns, ten rows with anchor 0, forgetting any
    // earlier reshape or letter alignment.
    m_columns = {};
    const std::vector<TwipPoint> places = LayOutBook(heading, m_columns);

    // renew gives a new vector, so copies still sharing the old entries keep them unchanged.
    std::vector<PageEntry>& entries = m_entries.renew();
    entries.reserve(places.size());
    // Slot 0 is a placeholder, so label n indexes its table directly and recipeCount is size − 1.
    m_recipeEntry.assign(1, 0);
    m_headingEntry.assign(1, 0);
    // A letter whose heading is absent from `order` keeps entry 0.
    m_letterEntry.assign(kBookLetterCount, 0);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const BookListEntry& e = order[i];
        PageEntry p;
        p.place = places[i];
        p.heading = heading[i];
        const int entry = static_cast<int>(i);
        if (!e.heading) {
            p.name = names[e.index];
            p.occurrence = occurrences[e.index];
        }
        if (p.heading) {
            // A heading label shows its entry's first character: the letter,
            // or the first character of a name that looks like a heading.
            const std::string first = e.heading ? std::string(1, kBookLetters[e.index]) : p.name.substr(0, 1);
            p.caption = BookHeadingCaption(first);
            // The label is the table size before the push, so the first heading gets label 1.
            p.label = static_cast<int>(m_headingEntry.size());
            m_headingEntry.push_back(entry);
            if (e.heading)
                m_letterEntry[e.index] = entry;
        } else {
            p.caption = p.name;
            p.label = static_cast<int>(m_recipeEntry.size());
            m_recipeEntry.push_back(entry);
        }
        entries.push_back(std::move(p));
    }

    m_extent.viewWidth = viewWidth;
    measure();
    m_turn = {};
}

void BookPages::measure()
{
    // With no heading labels, the home place 725 is used, which never exceeds 2725, so only the
    // last-entry test can allow a turn.
    m_extent.lastHeadingLeft = m_headingEntry.size() > 1
                                   ? m_entries[static_cast<std::size_t>(m_headingEntry.back())].place.left
                                   : kBookHomeHeadingLeft;
    // This is the left of the last entry's column, not its indented heading place.
    m_extent.lastEntryLeft =
        kBookFirstLeft + kBookColumnWidth * (m_entries.empty() ? 0 : m_columns.column(m_entries.size() - 1));
}

void BookPages::placeEntries()
{
    std::vector<bool> heading;
    heading.reserve(m_entries.size());
    for (const PageEntry& p : m_entries.all())
        heading.push_back(p.heading);
    const std::vector<TwipPoint> places = LayOutBook(heading, m_columns);
    std::vector<PageEntry>& entries = m_entries.edit();
    for (std::size_t i = 0; i < places.size(); ++i)
        entries[i].place = places[i];
    measure();
}

bool BookPages::reshape(int viewWidth, int rows)
{
    BookColumns columns = m_columns;
    columns.rows = std::max(1, rows);
    if (viewWidth == m_extent.viewWidth && columns == m_columns)
        return false;
    // The entry at the top of the window is taken from the old columns and turn, before anything
    // is moved.
    const std::size_t top = entriesInSight().first;
    // A change of width alone leaves every place as it was, so only the turning limits are
    // measured again.
    const bool relay = columns.lead() != m_columns.lead() || columns.rows != m_columns.rows;
    m_columns = columns;
    m_extent.viewWidth = viewWidth;
    if (relay)
        placeEntries();
    else
        measure();
    m_turn = {};
    if (!m_entries.empty()) {
        const int column = m_columns.column(std::min(top, m_entries.size() - 1));
        // The book turns right until that entry's column is the first in sight or a turn is
        // refused. For example, entry 23 with ten rows and no lead lies in column 2.
        while (m_turn.shift < column && turnRight()) { }
    }
    return true;
}

std::vector<std::string> BookListEntries(const std::vector<std::string>& names, const std::vector<BookListEntry>& order)
{
    std::vector<std::string> out;
    out.reserve(order.size());
    for (const BookListEntry& e : order)
        out.push_back(e.heading ? BookHeadingEntry(kBookLetters[e.index]) : names[e.index]);
    return out;
}

int BookPages::recipeEntry(int label) const
{
    // Label 0 and any label past the table give -1.
    return label >= 1 && label < static_cast<int>(m_recipeEntry.size()) ? m_recipeEntry[static_cast<std::size_t>(label)]
                                                                        : -1;
}

int BookPages::headingEntry(int label) const
{
    return label >= 1 && label < static_cast<int>(m_headingEntry.size())
               ? m_headingEntry[static_cast<std::size_t>(label)]
               : -1;
}

const PageEntry* BookPages::recipe(int label) const
{
    const int e = recipeEntry(label);
    return e >= 0 ? &m_entries[static_cast<std::size_t>(e)] : nullptr;
}

const PageEntry* BookPages::heading(int label) const
{
    const int e = headingEntry(label);
    return e >= 0 ? &m_entries[static_cast<std::size_t>(e)] : nullptr;
}

std::pair<std::size_t, std::size_t> BookPages::entriesInSight() const
{
    const ColumnRange columns = VisibleColumns(m_turn, m_extent.viewWidth);
    // With a lead, a column's start can lie before entry 0, and a later column's start can pass
    // the end, so both are clamped into 0 to size.
    const auto clamp = [this](std::ptrdiff_t e) {
        return std::min(m_entries.size(), static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, e)));
    };
    // start(c) is c × rows − lead. For example, with ten rows, lead 3 and columns 1 to 3 in sight,
    // first is 7 and end is start(4) = 37 before clamping.
    const std::size_t first = clamp(m_columns.start(std::max(0, columns.first)));
    const std::size_t end = clamp(m_columns.start(std::max(0, columns.last + 1)));
    // When no column is in sight, last + 1 equals first, so the pair is empty.
    return {std::min(first, end), end};
}

bool BookPages::turnToLetter(int index)
{
    if (index < 0 || index >= static_cast<int>(kBookLetterCount) || m_entries.empty())
        return false;
    const int entry = m_letterEntry[static_cast<std::size_t>(index)];
    const BookTurn before = m_turn;
    // Lined up anew when the heading stands inside a column, so that it
    // stands at the top of the first column once the book has turned.
    BookColumns columns = m_columns;
    // The lead is (rows − anchor mod rows) mod rows. For example, anchor 23 with ten rows gives
    // lead 7, which puts entry 23 at position 30, the top of column 3.
    columns.anchor = static_cast<std::size_t>(entry);
    // Anchors differing by a whole column give the same lead, so the places are kept.
    const bool relay = columns.lead() != m_columns.lead();
    m_columns = columns;
    if (relay)
        placeEntries();
    // placeEntries has already measured again, so TurnToHeading uses the heading's new left and
    // the new turning limits.
    TurnToHeading(m_turn, m_extent, m_entries[static_cast<std::size_t>(entry)].place.left);
    return relay || m_turn.shift != before.shift;
}

int BookPages::stepRecipe(int entry, int step) const
{
    const int count = static_cast<int>(m_entries.size());
    // Starting from −1 finds the first name, and starting from size finds the last. Headings and
    // hidden names are skipped.
    for (int e = entry + step; e >= 0 && e < count; e += step) {
        const PageEntry& p = m_entries[static_cast<std::size_t>(e)];
        if (!p.heading && !p.hidden)
            return e;
    }
    return -1;
}

int BookPages::recipeInNextColumn(int entry, int direction) const
{
    if (entry < 0 || entry >= static_cast<int>(m_entries.size()))
        return -1;
    const int rows = std::max(1, m_columns.rows);
    const int lead = static_cast<int>(m_columns.lead());
    // The row counts the lead gap. For example, with ten rows and lead 3, entry 4 is row 7 of
    // column 0.
    const int row = (entry + lead) % rows;
    const int columns = m_columns.column(m_entries.size() - 1) + 1;
    for (int column = m_columns.column(static_cast<std::size_t>(entry)) + direction; column >= 0 && column < columns;
         column += direction) {
        // The same row first, then one row further away each way.
        for (int distance = 0; distance < rows; ++distance) {
            for (const int r : {row - distance, row + distance}) {
                // For example, with ten rows, lead 3, column 2 and row 4, e is 20 + 4 − 3 = 21.
                const int e = column * rows + r - lead;
                // A row outside the column, or a place before the first entry or past the last, is
                // passed over.
                if (r < 0 || r >= rows || e < 0 || e >= static_cast<int>(m_entries.size()))
                    continue;
                const PageEntry& p = m_entries[static_cast<std::size_t>(e)];
                if (!p.heading && !p.hidden)
                    return e;
            }
        }
    }
    return -1;
}

int BookPages::firstRecipeUnderLetter(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_letterEntry.size()) || m_entries.empty())
        return -1;
    const std::size_t next = static_cast<std::size_t>(index) + 1;
    // The next letter's heading entry ends the range; the last letter runs to the end of the book.
    const int end = next < m_letterEntry.size() ? m_letterEntry[next] : static_cast<int>(m_entries.size());
    const int e = stepRecipe(m_letterEntry[static_cast<std::size_t>(index)], 1);
    // A name found beyond the next letter's heading belongs to another letter, so -1 is returned.
    return e >= 0 && e < end ? e : -1;
}

bool BookPages::bringIntoSight(int entry)
{
    if (entry < 0 || entry >= static_cast<int>(m_entries.size()))
        return false;
    // Inside the window, not merely laid out beside it.
    const int column = m_columns.column(static_cast<std::size_t>(entry));
    bool moved = false;
    // Turns right until the column is within the last one in sight, then left until it is not
    // before the first. Each loop stops as soon as a turn is refused.
    while (column > VisibleColumns(m_turn, m_extent.viewWidth).last && turnRight())
        moved = true;
    while (column < m_turn.shift && turnLeft())
        moved = true;
    return moved;
}

bool BookPages::hideRecipe(int label)
{
    const int e = recipeEntry(label);
    if (e < 0)
        return false;
    PageEntry& p = m_entries.edit()[static_cast<std::size_t>(e)];
    // Hiding an already hidden recipe answers false.
    const bool wasShown = !p.hidden;
    p.hidden = true;
    // The caption is cleared so the label shows nothing. The name stays, but findRecipe skips
    // hidden entries.
    p.caption.clear();
    return wasShown;
}

int BookPages::findRecipe(std::string_view name, std::size_t occurrence) const
{
    // Labels start at 1, which leaves 0 free to mean not found.
    for (std::size_t label = 1; label < m_recipeEntry.size(); ++label) {
        const PageEntry& p = m_entries[static_cast<std::size_t>(m_recipeEntry[label])];
        if (!p.hidden && p.name == name && p.occurrence == occurrence)
            return static_cast<int>(label);
    }
    return 0;
}

int BookPages::removeRecord(std::string_view name, std::size_t occurrence)
{
    const int label = findRecipe(name, occurrence);
    if (label == 0)
        return 0;
    hideRecipe(label);
    for (PageEntry& p : m_entries.edit()) {
        // The later records of the same name are renumbered to match the cookbook. For example,
        // with "Soup" at occurrences 0, 1 and 2, removing 1 turns the 2 into 1.
        if (!p.hidden && !p.heading && p.name == name && p.occurrence > occurrence)
            --p.occurrence;
    }
    return label;
}

}  // namespace pottiva
