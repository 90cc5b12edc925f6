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
        m_utf16[static_cast<std::size_t>(b)] = chars.back().isEmpty() ? QChar() : chars.back().front();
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
    const std::vector<std::size_t> sorted = sortNames(names);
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
            return m_collator.compare(FromFile(names[n]), letter) < 0;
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
    // A sort key from the collator costs about a microsecond a name, which a
    // cookbook of a hundred thousand recipes feels. The quick way sorts by
    // keys made from the bytes' places in the collator's order (the letters
    // without their accents, then the accents), and then asks the collator
    // whether each name stands in order after the one before it: a book the
    // quick keys put wrong in any place is sorted the slow way.
    if (m_quick) {
        std::vector<std::size_t> order = quickOrder(names);
        if (inOrder(names, order))
            return order;
    }
    return sortNamesByKeys(FromFile(names));
}

std::vector<std::size_t> BookCollation::quickOrder(const std::vector<std::string>& names) const
{
    std::string keys;
    // A key's first sixteen bytes as two numbers decide most
    // comparisons without a look into the keys.
    struct Entry {
        std::uint64_t head = 0;
        std::uint64_t next = 0;
        std::size_t start = 0;
        std::size_t size = 0;
        std::size_t index = 0;
    };
    std::vector<Entry> entries(names.size());
    std::size_t bytes = 0;
    for (const std::string& name : names)
        bytes += 2 * name.size() + 1;
    keys.reserve(bytes);
    for (std::size_t i = 0; i < names.size(); ++i) {
        Entry& e = entries[i];
        e.index = i;
        e.start = keys.size();
        for (char c : names[i]) {
            const ByteWeight w = m_weights[static_cast<unsigned char>(c)];
            if (w.primary != 0)
                keys.push_back(static_cast<char>(w.primary));
        }
        keys.push_back('\0');
        for (char c : names[i]) {
            const ByteWeight w = m_weights[static_cast<unsigned char>(c)];
            if (w.primary != 0)
                keys.push_back(static_cast<char>(w.secondary));
        }
        e.size = keys.size() - e.start;
        for (std::size_t k = 0; k < 16; ++k) {
            const auto byte = k < e.size ? static_cast<unsigned char>(keys[e.start + k]) : 0U;
            std::uint64_t& word = k < 8 ? e.head : e.next;
            word = (word << 8) | byte;
        }
    }
    const std::string_view all(keys);
    std::sort(entries.begin(), entries.end(), [all](const Entry& a, const Entry& b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.next != b.next)
            return a.next < b.next;
        const int c = all.substr(a.start, a.size).compare(all.substr(b.start, b.size));
        return c != 0 ? c < 0 : a.index < b.index;
    });
    std::vector<std::size_t> order;
    order.reserve(entries.size());
    for (const Entry& e : entries)
        order.push_back(e.index);
    return order;
}

bool BookCollation::inOrder(const std::vector<std::string>& names, const std::vector<std::size_t>& order) const
{
    // Each name turned into text once, into the same two buffers.
    QString before;
    QString next;
    const auto text = [this](const std::string& name, QString& out) {
        out.resize(static_cast<qsizetype>(name.size()));
        QChar* to = out.data();
        for (char c : name)
            *to++ = m_utf16[static_cast<unsigned char>(c)];
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        text(names[order[i]], next);
        if (i > 0) {
            const int c = m_collator.compare(QStringView(before), QStringView(next));
            if (c > 0 || (c == 0 && order[i - 1] > order[i]))
                return false;
        }
        std::swap(before, next);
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

const BookPages& SortedBook::pages(int viewWidth) const
{
    if (m_pages == nullptr || m_pagesWidth != viewWidth) {
        m_pages = std::make_unique<BookPages>();
        m_pages->layOut(names, occurrences, order, viewWidth);
        m_pagesWidth = viewWidth;
    }
    return *m_pages;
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
    constexpr std::size_t kKept = 2;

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
