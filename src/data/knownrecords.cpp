#include "data/knownrecords.h"

#include <cstring>

namespace pottiva {

namespace {

// splitmix64's finaliser: every bit of the input reaches every bit out.
std::uint64_t RecordMix(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x;
}

// Two 64-bit hashes of one sequence of lines, each line led by its length
// so that no two sequences run together the same way. Eight bytes a step.
class RecordHasher {
public:
    void line(std::string_view s)
    {
        word(s.size());
        std::size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            word(w);
        }
        if (i < s.size()) {
            std::uint64_t w = 0;
            std::memcpy(&w, s.data() + i, s.size() - i);
            word(w);
        }
    }
    // Ends the ingredient or the method lines: no line's length reads so.
    void endBlock() { word(~std::uint64_t{0}); }
    KnownRecords::Key key() const { return {RecordMix(m_a ^ 0xA0761D6478BD642FULL), RecordMix(m_b)}; }

private:
    void word(std::uint64_t w)
    {
        m_a = RecordMix(m_a ^ w);
        m_b = RecordMix(((m_b << 23) | (m_b >> 41)) + w * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL);
    }

    std::uint64_t m_a = 0xE7037ED1A0B428DBULL;
    std::uint64_t m_b = 0x8EBC6AF09C88C6E3ULL;
};

}  // namespace

KnownRecords::Key KnownRecords::KeyOf(const Recipe& recipe)
{
    RecordHasher h;
    h.line(recipe.name);
    h.line(recipe.servings);
    h.line(recipe.time);
    for (const std::string& l : recipe.ingredients)
        h.line(l);
    h.endBlock();
    for (const std::string& l : recipe.method)
        h.line(l);
    h.endBlock();
    h.line(recipe.type);
    return h.key();
}

KnownRecords::Key KnownRecords::KeyAt(std::string_view bytes, std::size_t nameOffset)
{
    // The walk of book::ReadAt, line by line, without making a Recipe.
    RecordHasher h;
    LineCursor cur(bytes, nameOffset);
    auto take = [&] { return cur.atEnd() ? std::string_view() : cur.next(); };
    auto skip = [&] {
        if (!cur.atEnd())
            cur.next();
    };
    h.line(take());
    skip();
    h.line(take());
    skip();
    h.line(take());
    skip();
    while (!cur.atEnd()) {
        const std::string_view line = cur.next();
        if (line == tag::kMethod)
            break;
        h.line(line);
    }
    h.endBlock();
    bool typed = false;
    while (!cur.atEnd()) {
        const std::string_view line = cur.next();
        if (line == tag::kType) {
            typed = true;
            break;
        }
        h.line(line);
    }
    h.endBlock();
    h.line(typed ? take() : std::string_view());
    return h.key();
}

KnownRecords::KnownRecords(std::string_view bookBytes)
{
    const NameIndex index = book::Index(bookBytes);
    m_keys.reserve(index.nameOffsets.size());
    for (const std::size_t at : index.nameOffsets)
        m_keys.insert(KeyAt(bookBytes, at));
}

Result<KnownRecords> KnownRecords::Of(const fs::path& folder, std::string_view file)
{
    const fs::path path = FileIn(folder, file);
    std::error_code ec;
    if (!fs::exists(path, ec))
        return KnownRecords();
    auto book = MappedFile::open(path);
    if (!book)
        return book.error();
    return KnownRecords(book->bytes());
}

bool KnownRecords::contains(const Recipe& recipe) const
{
    return !m_keys.empty() && m_keys.contains(KeyOf(recipe));
}

bool KnownRecords::containsAt(std::string_view bytes, std::size_t nameOffset) const
{
    // Into an empty cookbook, as most large imports go, nothing is hashed.
    return !m_keys.empty() && m_keys.contains(KeyAt(bytes, nameOffset));
}

std::string SkippedSentence(std::size_t skipped)
{
    if (skipped == 0)
        return {};
    return " " + std::to_string(skipped)
           + (skipped == 1 ? " recipe already in the cookbook was skipped."
                           : " recipes already in the cookbook were skipped.");
}

}  // namespace pottiva
