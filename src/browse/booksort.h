#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "browse/booklayout.h"
#include "browse/bookpages.h"
#include "data/recipebook.h"

namespace pottiva {

// The recipe names in the user's locale order, without regard to case: the
// order of the recipe list (with its headings) and of the recipe view's
// steps through the book.
class BookCollation {
public:
    BookCollation();

    // The 25 headings and the names (Windows-1252, as the cookbook holds
    // them), each heading before its names.
    std::vector<BookListEntry> sortBook(const std::vector<std::string>& names) const;
    // The names alone in the same order, as positions into `names`; equal
    // names keep their order.
    std::vector<std::size_t> sortNames(const std::vector<std::string>& names) const;
    // The same order from the collator's sort key of every name: what the
    // quick way of sortNames is checked against, and falls back on.
    std::vector<std::size_t> sortNamesByKeys(const QStringList& texts) const;

    const QCollator& collator() const { return m_collator; }

private:
    // What the quick order knows of a byte of a name: the rank of its letter
    // without its accent (0: the collator passes over the byte), and the
    // rank of the accent among the letters that share that rank.
    struct ByteWeight {
        std::uint8_t primary = 0;
        std::uint8_t secondary = 0;
    };
    std::vector<std::size_t> quickOrder(const std::vector<std::string>& names) const;
    bool inOrder(const std::vector<std::string>& names, const std::vector<std::size_t>& order) const;

    QCollator m_collator;
    std::array<ByteWeight, 256> m_weights{};
    std::array<QChar, 256> m_utf16{};  // each byte as text
    bool m_quick = false;
};

// A cookbook's names as the list and the view go through them.
struct SortedBook {
    FileStamp stamp;  // the cookbook as it was looked at before it was read
    std::vector<std::string> names;  // as the cookbook lists them
    std::vector<std::size_t> nameOffsets;  // where each record's name line starts
    std::vector<std::size_t> occurrences;  // which record of its name each is
    std::vector<BookListEntry> order;  // the list: the headings and the names
    std::vector<std::size_t> sorted;  // the names alone in the list's order

    // The place in `sorted` of a record, or -1.
    int position(std::string_view name, std::size_t occurrence) const;
    // The book laid out for a window `viewWidth` twips wide, once: every
    // list window that shows the cookbook as it stands starts from it.
    const BookPages& pages(int viewWidth) const;

private:
    mutable std::unique_ptr<BookPages> m_pages;
    mutable int m_pagesWidth = 0;
};

// The names of the cookbook `file`, read and sorted again only when the file
// is not the one they were read from: another file renamed into its place, a
// new size or a new time of its last change, whoever made it. The last two
// cookbooks are kept, so that stepping through one and opening its list again
// costs no read.
Result<std::shared_ptr<const SortedBook>> SortedCookbook(const fs::path& folder, std::string_view file);

}  // namespace pottiva
