#include "browse/booksort.h"

#include <QLocale>
#include <algorithm>
#include <numeric>

namespace pottiva {

namespace {

QLocale SortLocale()
{
    // Under the bare C locale Qt compares code points, which would put
    // names that begin with "[" or "~" after Z; the common Latin order puts
    // every sign and digit before the letters, as the list promises.
    const QLocale user;
    if (user.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return user;
}

std::vector<QCollatorSortKey> Keys(const QCollator& collator, const QStringList& texts)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& t : texts)
        keys.push_back(collator.sortKey(t));
    return keys;
}

}  // namespace

BookCollation::BookCollation() : m_collator(SortLocale())
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

std::vector<BookListEntry> BookCollation::sortBook(const QStringList& names) const
{
    // Sort keys turn every comparison into a byte comparison, which keeps a
    // cookbook of many thousand names quick to open.
    QStringList letters;
    for (char c : kBookLetters)
        letters.append(QString(QLatin1Char(c)));
    const std::vector<QCollatorSortKey> letterKeys = Keys(m_collator, letters);
    const std::vector<QCollatorSortKey> nameKeys = Keys(m_collator, names);
    auto key = [&](const BookListEntry& e) -> const QCollatorSortKey& {
        return e.heading ? letterKeys[e.index] : nameKeys[e.index];
    };
    return SortBookList(static_cast<std::size_t>(names.size()),
                        [&](const BookListEntry& a, const BookListEntry& b) { return key(a).compare(key(b)); });
}

std::vector<std::size_t> BookCollation::sortNames(const QStringList& names) const
{
    const std::vector<QCollatorSortKey> keys = Keys(m_collator, names);
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
    return order;
}

}  // namespace pottiva
