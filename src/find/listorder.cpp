/*
 * Sorts and compares Windows-1252 names in one of two orders chosen from the environment. The C
 * order folds each byte to a small-letter Unicode code point and compares those one by one. The
 * Latin order turns each name into a key of primary weights (blanks, signs, digits, letters) and
 * per-character accent weights, and compares accents only when all primaries tie. Both lookup
 * tables are built once, on first use, and shared by every later call.
 */
#include "find/listorder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <numeric>

#include "data/codec.h"

namespace pottiva {

namespace {

// The characters of bytes 0x80 to 0x9F; the five that Windows-1252 leaves
// out stand for the control of the same number.
constexpr std::array<char32_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Case folded, as Qt's case-insensitive comparison folds: small letters,
// and the micro sign becomes the Greek mu.
char32_t FoldedCodePoint(unsigned char byte)
{
    // The byte is lowered through a one-byte string, then taken as a code point, so bytes
    // 0x80–0x9F need the table to reach their Unicode values.
    const auto lower = static_cast<unsigned char>(LowerCp1252(std::string(1, static_cast<char>(byte)))[0]);
    if (lower == 0xB5)
        return 0x03BC;
    if (lower >= 0x80 && lower <= 0x9F)
        return kHighControls[lower - 0x80];
    return lower;
}

int CompareC(std::string_view a, std::string_view b)
{
    // Built once on first call; the static local makes that initialisation happen a single time
    // even with concurrent callers.
    static const auto table = [] {
        std::array<char32_t, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[static_cast<std::size_t>(i)] = FoldedCodePoint(static_cast<unsigned char>(i));
        return t;
    }();
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t x = table[static_cast<unsigned char>(a[i])];
        const char32_t y = table[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y ? -1 : 1;
    }
    // All shared bytes equal: the shorter name is a prefix and sorts first, e.g. "ab" against
    // "abc" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The common Latin order: each byte gives up to three primary weights (the
// character as such; 0 is none, for controls and the soft hyphen) and one
// secondary weight (its accent), compared only when the primaries tie.
struct Weights {
    std::array<std::uint16_t, 3> primary{};
    std::uint8_t secondary = 0;
};

// The enumerator order is the secondary order: with equal primaries a Plain letter (0) sorts
// before an Acute one (1), and so on up to Stroke.
enum Accent : std::uint8_t { Plain, Acute, Grave, Circumflex, Caron, Ring, Diaeresis, Tilde, Cedilla, Joined, Stroke };

// The ranges never overlap: blanks take 1–6, the 32 ASCII signs 10–41, other signs 60 + (byte −
// 0x80), at most 179, digits 200–209, letters from 300.
constexpr std::uint16_t kSigns = 10;
constexpr std::uint16_t kOtherSigns = 60;
constexpr std::uint16_t kDigits = 200;
constexpr std::uint16_t kLetters = 300;

// Letters are three apart, leaving +1 and +2 free for letters placed right after a plain one: 'c'
// gives 300 + 3·2 = 306, and 'd' + 1 gives 310.
constexpr std::uint16_t Letter(char c)
{
    return static_cast<std::uint16_t>(kLetters + 3 * (c - 'a'));
}

std::array<Weights, 256> LatinTable()
{
    std::array<Weights, 256> t{};
    // Each call replaces the byte's whole entry, so a later call wins. Bytes never set keep
    // primary 0 and are skipped by KeyOf.
    auto set = [&t](int byte, std::uint16_t p, std::uint8_t s = Plain, std::uint16_t p2 = 0, std::uint16_t p3 = 0) {
        t[static_cast<std::size_t>(byte)] = Weights{{p, p2, p3}, s};
    };
    // Blanks first, in the order of their codes; the no-break space is a space.
    for (int c = 0x09; c <= 0x0D; ++c)
        set(c, static_cast<std::uint16_t>(1 + c - 0x09));
    set(' ', 6);
    set(0xA0, 6);
    // The ASCII signs in the order the common Latin collation gives them.
    const std::string_view signs = "_-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$";
    for (std::size_t i = 0; i < signs.size(); ++i)
        set(static_cast<unsigned char>(signs[i]), static_cast<std::uint16_t>(kSigns + i));
    // Other signs after them, by their code.
    for (int c : {0x80, 0x82, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8B, 0x91, 0x92, 0x93, 0x94, 0x95,
                  0x96, 0x97, 0x98, 0x99, 0x9B, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9,
                  0xAB, 0xAC, 0xAE, 0xAF, 0xB0, 0xB1, 0xB4, 0xB6, 0xB7, 0xB8, 0xBB, 0xBF, 0xD7, 0xF7})
        set(c, static_cast<std::uint16_t>(kOtherSigns + (c - 0x80)));
    for (int d = 0; d <= 9; ++d)
        set('0' + d, static_cast<std::uint16_t>(kDigits + d));
    set(0xB9, kDigits + 1);
    set(0xB2, kDigits + 2);
    set(0xB3, kDigits + 3);
    // The expanded bytes below reuse the '/' sign's own weight, so their middle part sorts exactly
    // as that sign does.
    const std::uint16_t slash = kSigns + static_cast<std::uint16_t>(signs.find('/'));
    set(0xBC, kDigits + 1, Plain, slash, kDigits + 4);
    set(0xBD, kDigits + 1, Plain, slash, kDigits + 2);
    set(0xBE, kDigits + 3, Plain, slash, kDigits + 4);
    for (char c = 'a'; c <= 'z'; ++c) {
        set(c, Letter(c));
        set(c - 'a' + 'A', Letter(c));
    }
    // Accented letters beside their plain letter, capitals as small.
    struct Accented {
        int small;
        int capital;  // 0: none
        char base;
        Accent accent;
    };
    const Accented accented[] = {
        {0xE0, 0xC0, 'a', Grave},      {0xE1, 0xC1, 'a', Acute},      {0xE2, 0xC2, 'a', Circumflex},
        {0xE3, 0xC3, 'a', Tilde},      {0xE4, 0xC4, 'a', Diaeresis},  {0xE5, 0xC5, 'a', Ring},
        {0xE7, 0xC7, 'c', Cedilla},    {0xE8, 0xC8, 'e', Grave},      {0xE9, 0xC9, 'e', Acute},
        {0xEA, 0xCA, 'e', Circumflex}, {0xEB, 0xCB, 'e', Diaeresis},  {0xEC, 0xCC, 'i', Grave},
        {0xED, 0xCD, 'i', Acute},      {0xEE, 0xCE, 'i', Circumflex}, {0xEF, 0xCF, 'i', Diaeresis},
        {0xF1, 0xD1, 'n', Tilde},      {0xF2, 0xD2, 'o', Grave},      {0xF3, 0xD3, 'o', Acute},
        {0xF4, 0xD4, 'o', Circumflex}, {0xF5, 0xD5, 'o', Tilde},      {0xF6, 0xD6, 'o', Diaeresis},
        {0xF8, 0xD8, 'o', Stroke},     {0xF9, 0xD9, 'u', Grave},      {0xFA, 0xDA, 'u', Acute},
        {0xFB, 0xDB, 'u', Circumflex}, {0xFC, 0xDC, 'u', Diaeresis},  {0xFD, 0xDD, 'y', Acute},
        {0xFF, 0x9F, 'y', Diaeresis},  {0x9A, 0x8A, 's', Caron},      {0x9E, 0x8E, 'z', Caron},
        {0xAA, 0, 'a', Plain},         {0xBA, 0, 'o', Plain},
    };
    for (const Accented& a : accented) {
        set(a.small, Letter(a.base), a.accent);
        // A capital of 0 means none; setting it would give byte 0 a letter weight.
        if (a.capital != 0)
            set(a.capital, Letter(a.base), a.accent);
    }
    // Letters of their own, or written as two.
    set(0xE6, Letter('a'), Joined, Letter('e'));
    set(0xC6, Letter('a'), Joined, Letter('e'));
    set(0x9C, Letter('o'), Joined, Letter('e'));
    set(0x8C, Letter('o'), Joined, Letter('e'));
    set(0xDF, Letter('s'), Joined, Letter('s'));
    set(0xF0, Letter('d') + 1);
    set(0xD0, Letter('d') + 1);
    set(0x83, Letter('f') + 1);
    set(0xFE, Letter('z') + 1);
    set(0xDE, Letter('z') + 1);
    set(0xB5, Letter('z') + 2);
    return t;
}

struct LatinKey {
    std::vector<std::uint16_t> primary;
    std::vector<std::uint8_t> secondary;
};

// A byte's secondary is pushed once even when it gives two or three primaries, so the two vectors
// can differ in length.
LatinKey KeyOf(std::string_view text)
{
    static const std::array<Weights, 256> table = LatinTable();
    LatinKey key;
    key.primary.reserve(text.size());
    key.secondary.reserve(text.size());
    for (char c : text) {
        const Weights& w = table[static_cast<unsigned char>(c)];
        // Bytes without a primary add neither weight, so controls and the soft hyphen leave the
        // order unchanged.
        if (w.primary[0] == 0)
            continue;
        for (std::uint16_t p : w.primary) {
            if (p != 0)
                key.primary.push_back(p);
        }
        key.secondary.push_back(w.secondary);
    }
    return key;
}

template <class V>
int CompareSequences(const V& a, const V& b)
{
    // The four-iterator mismatch stops at the shorter end. A sequence that runs out first is a
    // prefix and sorts before the other.
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (ia == a.end())
        return ib == b.end() ? 0 : -1;
    if (ib == b.end())
        return 1;
    return *ia < *ib ? -1 : 1;
}

int CompareLatin(const LatinKey& a, const LatinKey& b)
{
    const int primary = CompareSequences(a.primary, b.primary);
    // Capitals and small letters share all weights, so "Ab" and "ab" compare as 0.
    return primary != 0 ? primary : CompareSequences(a.secondary, b.secondary);
}

bool IsC(const char* value)
{
    const std::string_view v = value;
    // Matches "C", "POSIX" and any value that begins with "C.", such as "C.UTF-8".
    return v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0;
}

}  // namespace

ListLocale ListLocaleOfEnvironment()
{
    // The first variable that is set and non-empty decides, even when a later one names another
    // locale. With none set the order is C.
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return IsC(value) ? ListLocale::C : ListLocale::Latin;
    }
    return ListLocale::C;
}

int CompareForList(std::string_view a, std::string_view b, ListLocale locale)
{
    if (locale == ListLocale::C)
        return CompareC(a, b);
    return CompareLatin(KeyOf(a), KeyOf(b));
}

void SortForList(std::vector<std::string>& names, ListLocale locale)
{
    if (locale == ListLocale::C) {
        std::stable_sort(names.begin(), names.end(),
                         [](const std::string& a, const std::string& b) { return CompareC(a, b) < 0; });
        return;
    }
    // Each key is built once per name rather than once per comparison. The sort then orders
    // indices and moves the names into place afterwards.
    std::vector<LatinKey> keys;
    keys.reserve(names.size());
    for (const std::string& n : names)
        keys.push_back(KeyOf(n));
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort keeps names that compare as 0 in their input order, so duplicates and case
    // variants stay as given.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return CompareLatin(keys[a], keys[b]) < 0; });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(names[i]));
    names = std::move(sorted);
}

}  // namespace pottiva
