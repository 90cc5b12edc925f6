#include "browse/booksort.h"

#include <QLocale>
#include <algorithm>
#include <deque>
#include <numeric>

#include "app/qtext.h"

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

    // Each byte's place in the collator's own order, asked of the collator
    // once: the bytes one at a time, sorted. Two neighbours x and y that
    // differ only by an accent are told apart from two different letters by
    // what follows them: x + "b" sorts after y + "a" only when the letters
    // are the same.
    std::vector<QString> chars;
    std::vector<int> shown;
    for (int b = 0; b < 256; ++b) {
        chars.push_back(FromFile(std::string(1, static_cast<char>(b))));
        if (m_collator.compare(chars.back(), QString()) != 0)
            shown.push_back(b);
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [&](int a, int b) { return m_collator.compare(chars[a], chars[b]) < 0; });
    int primary = 1;
    int secondary = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) {
            const QString& before = chars[shown[i - 1]];
            const QString& self = chars[shown[i]];
            if (m_collator.compare(before, self) != 0) {
                if (m_collator.compare(QString(before + QLatin1Char('b')), QString(self + QLatin1Char('a'))) > 0) {
                    ++secondary;
                } else {
                    ++primary;
                    secondary = 0;
                }
            }
        }
        if (primary > 255 || secondary > 255)
            return;
        m_weights[static_cast<std::size_t>(shown[i])] = {static_cast<std::uint8_t>(primary),
                                                         static_cast<std::uint8_t>(secondary)};
    }
    m_quick = true;
}

std::vector<BookListEntry> BookCollation::sortBook(const std::vector<std::string>& names) const
{
    const QStringList texts = FromFile(names);
    const std::vector<std::size_t> sorted = sortNames(names, texts);
    // The headings in the collator's order, each before the first name that
    // does not sort before its letter: a heading wins a tie.
    QStringList letters;
    for (char c : kBookLetters)
        letters.append(QString(QLatin1Char(c)));
    std::vector<std::size_t> headings(kBookLetterCount);
    std::iota(headings.begin(), headings.end(), std::size_t{0});
    std::stable_sort(headings.begin(), headings.end(), [&](std::size_t a, std::size_t b) {
        return m_collator.compare(letters[static_cast<qsizetype>(a)], letters[static_cast<qsizetype>(b)]) < 0;
    });
    std::vector<BookListEntry> list;
    list.reserve(kBookLetterCount + names.size());
    auto next = sorted.begin();
    for (std::size_t h : headings) {
        const QString& letter = letters[static_cast<qsizetype>(h)];
        const auto at = std::partition_point(next, sorted.end(), [&](std::size_t n) {
            return m_collator.compare(texts[static_cast<qsizetype>(n)], letter) < 0;
        });
        for (; next != at; ++next)
            list.push_back({false, *next});
        list.push_back({true, h});
    }
    for (; next != sorted.end(); ++next)
        list.push_back({false, *next});
    return list;
}

std::vector<std::size_t> BookCollation::sortNames(const std::vector<std::string>& names) const
{
    return sortNames(names, FromFile(names));
}

std::vector<std::size_t> BookCollation::sortNames(const std::vector<std::string>& names, const QStringList& texts) const
{
    // A sort key from the collator costs about a microsecond a name, which a
    // cookbook of a hundred thousand recipes feels. The quick way sorts by
    // keys made from the bytes' places in the collator's order (the letters
    // without their accents, then the accents), and then asks the collator
    // whether each name stands in order after the one before it: a book the
    // quick keys put wrong in any place is sorted the slow way.
    if (m_quick) {
        std::string keys;
        std::vector<std::size_t> starts;
        starts.reserve(names.size() + 1);
        for (const std::string& name : names) {
            starts.push_back(keys.size());
            for (char c : name) {
                const ByteWeight w = m_weights[static_cast<unsigned char>(c)];
                if (w.primary != 0)
                    keys.push_back(static_cast<char>(w.primary));
            }
            keys.push_back('\0');
            for (char c : name) {
                const ByteWeight w = m_weights[static_cast<unsigned char>(c)];
                if (w.primary != 0)
                    keys.push_back(static_cast<char>(w.secondary));
            }
        }
        starts.push_back(keys.size());
        const auto key = [&](std::size_t i) {
            return std::string_view(keys).substr(starts[i], starts[i + 1] - starts[i]);
        };
        std::vector<std::size_t> order(names.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const int c = key(a).compare(key(b));
            return c != 0 ? c < 0 : a < b;
        });
        if (inOrder(texts, order))
            return order;
    }
    return sortNamesByKeys(texts);
}

bool BookCollation::inOrder(const QStringList& texts, const std::vector<std::size_t>& order) const
{
    for (std::size_t i = 1; i < order.size(); ++i) {
        const int c =
            m_collator.compare(texts[static_cast<qsizetype>(order[i - 1])], texts[static_cast<qsizetype>(order[i])]);
        if (c > 0 || (c == 0 && order[i - 1] > order[i]))
            return false;
    }
    return true;
}

std::vector<std::size_t> BookCollation::sortNamesByKeys(const QStringList& texts) const
{
    const std::vector<QCollatorSortKey> keys = Keys(m_collator, texts);
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
    return order;
}

int SortedBook::position(std::string_view name, std::size_t occurrence) const
{
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const std::size_t r = sorted[i];
        if (occurrences[r] == occurrence && names[r] == name)
            return static_cast<int>(i);
    }
    return -1;
}

Result<std::shared_ptr<const SortedBook>> SortedCookbook(const fs::path& folder, std::string_view file)
{
    struct Kept {
        fs::path path;
        std::shared_ptr<const SortedBook> book;
    };
    // The list and the view may show two cookbooks; a third pushes out the
    // one used longest ago.
    static std::deque<Kept> kept;
    constexpr std::size_t kKept = 3;

    const fs::path path = FileIn(folder, file);
    // Looked at before it is read: a change while it is read shows next time.
    const FileStamp stamp = StampOf(path);
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->path != path)
            continue;
        if (it->book->stamp == stamp && stamp.exists) {
            Kept found = *it;
            kept.erase(it);
            kept.push_front(found);
            return found.book;
        }
        kept.erase(it);
        break;
    }

    auto index = ReadNameIndex(folder, file);
    if (!index)
        return index.error();
    auto book = std::make_shared<SortedBook>();
    book->stamp = stamp;
    book->names = std::move(index->names);
    book->nameOffsets = std::move(index->nameOffsets);
    book->occurrences = NameOccurrences(book->names);
    book->order = BookCollation().sortBook(book->names);
    book->sorted.reserve(book->names.size());
    for (const BookListEntry& e : book->order) {
        if (!e.heading)
            book->sorted.push_back(e.index);
    }
    // A missing cookbook has no names and nothing to keep.
    if (stamp.exists) {
        kept.push_front(Kept{path, book});
        if (kept.size() > kKept)
            kept.pop_back();
    }
    return std::shared_ptr<const SortedBook>(std::move(book));
}

}  // namespace pottiva
