#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>
#include <vector>

#include "browse/booklayout.h"

namespace pottiva {

// The recipe names in the user's locale order, without regard to case: the
// order of the recipe list (with its headings) and of the recipe view's
// steps through the book.
class BookCollation {
public:
    BookCollation();

    // The 25 headings and the names, each heading before its names.
    std::vector<BookListEntry> sortBook(const QStringList& names) const;
    // The names alone in the same order, as positions into `names`; equal
    // names keep their order.
    std::vector<std::size_t> sortNames(const QStringList& names) const;

    const QCollator& collator() const { return m_collator; }

private:
    QCollator m_collator;
};

}  // namespace pottiva
