/*
 * Turns a web page's bytes into UTF-8 text, and that text into the cookbook's Windows-1252 text,
 * and reads durations and yields from it. The UTF-8 readers walk the text one code point at a time
 * through NextCodePoint, so a malformed byte becomes one U+FFFD and the walk goes on. WebPageText
 * settles the encoding first, and CollapseWhiteSpace and CollapsedLines tidy the UTF-8.
 * ToCookbookText then tries, for each code point in turn, ASCII, the fractions, the plain
 * punctuation, the code page itself, accent joining and closest letters, and falls back on "?".
 * DurationMinutes splits ISO 8601 durations from written ones, and YieldServings checks the words
 * of a yield before YieldNumber takes its number.
 */
#include "exchange/webtext.h"
#include "data/asciichars.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "data/codec.h"

namespace pottiva {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

constexpr bool IsAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The code point at `i`, which moves past it; what is no code point is one
// U+FFFD for its first byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    return NextUtf8(s, i).value_or(kReplacement);
}

// Decodes two bytes at a time, so a trailing odd byte is dropped by the loop bound. A high
// surrogate followed by a low one becomes one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
// 0x200 = U+1F600, and the extra i += 2 skips the low unit. Any surrogate left unpaired is written
// as U+FFFD, so no lone surrogate is encoded.
std::string FromUtf16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t at) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t u = unit(i);
        // The low unit needs bytes i+2 and i+3; when they are missing, the high unit falls through
        // and becomes U+FFFD.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
    }
    return out;
}

// The breaks CollapsedLines splits at, NEL and the Unicode line and paragraph separators among
// them; IsSpace counts them as spaces too.
bool IsLineBreak(char32_t cp)
{
    return cp == '\n' || cp == '\r' || cp == '\v' || cp == '\f' || cp == 0x85 || cp == 0x2028 || cp == 0x2029;
}

bool IsSpace(char32_t cp)
{
    return cp == ' ' || cp == '\t' || IsLineBreak(cp) || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A)
           || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// Characters that take no room on a page, or that steer the layout only.
bool IsInvisible(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0xAD || cp == 0x34F || cp == 0x61C || cp == 0x180E
           || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F)
           || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF || (cp >= 0xFFF9 && cp <= 0xFFFB)
           || (cp >= 0xE0000 && cp <= 0xE007F) || (cp >= 0xE0100 && cp <= 0xE01EF);
}

// Code points of Windows-1252 bytes 0x80..0x9F.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The code page byte of a code point, or -1. U+00A0..U+00FF are their own byte. The rest are found
// by a search of kHigh, whose zero entries are never matched.
int Cp1252Byte(char32_t cp)
{
    if (cp >= 0xA0 && cp <= 0xFF)
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == cp && cp != 0)
            return 0x80 + i;
    }
    return -1;
}

// The plain forms of typographic punctuation and of the fractions.
std::string_view PlainForm(char32_t cp)
{
    switch (cp) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
    case 0x02BC: return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033: return "\"";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212: return "-";
    case 0x2026: return "...";
    case 0x2044:
    case 0x2215: return "/";
    // \260 is a raw code page byte, so these two results are already Windows-1252 and go straight
    // into ToCookbookText's output.
    case 0x2103: return "\260C";
    case 0x2109: return "\260F";
    case 0x0132: return "IJ";
    case 0x0133: return "ij";
    case 0x0149: return "'n";
    case 0x1E9E: return "SS";
    default: return {};
    }
}

// The Latin-1 fractions U+00BC..U+00BE are here as well, so ToCookbookText spells them out even
// though the code page holds them.
std::string_view Fraction(char32_t cp)
{
    switch (cp) {
    case 0xBC: return "1/4";
    case 0xBD: return "1/2";
    case 0xBE: return "3/4";
    case 0x2150: return "1/7";
    case 0x2151: return "1/9";
    case 0x2152: return "1/10";
    case 0x2153: return "1/3";
    case 0x2154: return "2/3";
    case 0x2155: return "1/5";
    case 0x2156: return "2/5";
    case 0x2157: return "3/5";
    case 0x2158: return "4/5";
    case 0x2159: return "1/6";
    case 0x215A: return "5/6";
    case 0x215B: return "1/8";
    case 0x215C: return "3/8";
    case 0x215D: return "5/8";
    case 0x215E: return "7/8";
    case 0x2189: return "0/3";
    default: return {};
    }
}

// The plain letter of each code point of Latin Extended-A, U+0100..U+017F.
// The few that need two letters are in PlainForm.
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlLlLlNnNnNn?"
    "NnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// One letter per code point, so indexing by cp - 0x100 stays inside the table.
static_assert(kLatinExtendedA.size() == 0x80);

// Latin Extended Additional U+1E00..U+1E95 comes in pairs, capital and small.
constexpr std::string_view kLatinAdditionalPairs =
    "ABBBCDDDDDEEEEEFGHHHHHIIKKKLLLLMMMNNNNOOOOPPRRRRSSSSSTTTTUUUUUVVWWWWWXXYZZZ";
// (0x1E96 - 0x1E00) / 2 = 75 pairs; each letter stands for the capital at the even code point and
// its small form at the odd one.
static_assert(kLatinAdditionalPairs.size() == (0x1E96 - 0x1E00) / 2);

// Expects a capital ASCII letter; small turns it into lower case, because the pair and run tables
// hold capitals only.
char CaseOf(char letter, bool small)
{
    return small ? static_cast<char>(letter - 'A' + 'a') : letter;
}

// The closest plain letter of a Latin letter that Windows-1252 lacks, or 0.
char PlainLetter(char32_t cp)
{
    // A '?' in the table marks a code point with no single plain letter. The 0 returned for it
    // makes ToCookbookText write '?', unless PlainForm has already taken the code point.
    if (cp >= 0x100 && cp <= 0x17F) {
        const char c = kLatinExtendedA[cp - 0x100];
        return c == '?' ? 0 : c;
    }
    // U+1E0D: index (0x1E0D - 0x1E00) / 2 = 6, and the code point is odd, so the letter there is
    // given in its small form.
    if (cp >= 0x1E00 && cp < 0x1E96)
        return CaseOf(kLatinAdditionalPairs[(cp - 0x1E00) / 2], (cp & 1) != 0);
    // Vietnamese: A, E, I, O, U and Y with their marks, capital and small in turn.
    struct Run {
        char32_t first, last;
        char letter;
    };
    // Each run starts on an even code point, so parity gives the case as in the pair table: U+1EA1
    // is odd and gives 'a'.
    static constexpr Run kVietnamese[] = {{0x1EA0, 0x1EB7, 'A'}, {0x1EB8, 0x1EC7, 'E'}, {0x1EC8, 0x1ECB, 'I'},
                                          {0x1ECC, 0x1EE3, 'O'}, {0x1EE4, 0x1EF1, 'U'}, {0x1EF2, 0x1EF9, 'Y'}};
    for (const Run& r : kVietnamese) {
        if (cp >= r.first && cp <= r.last)
            return CaseOf(r.letter, (cp & 1) != 0);
    }
    switch (cp) {
    case 0x0218: return 'S';
    case 0x0219: return 's';
    case 0x021A: return 'T';
    case 0x021B: return 't';
    case 0x01A0: return 'O';
    case 0x01A1: return 'o';
    case 0x01AF: return 'U';
    case 0x01B0: return 'u';
    case 0x01CD: return 'A';
    case 0x01CE: return 'a';
    case 0x01CF: return 'I';
    case 0x01D0: return 'i';
    case 0x01D1: return 'O';
    case 0x01D2: return 'o';
    case 0x01D3: return 'U';
    case 0x01D4: return 'u';
    case 0x01E6: return 'G';
    case 0x01E7: return 'g';
    case 0x0180: return 'b';
    case 0x0237: return 'j';
    default: break;
    }
    // U+FF21 - 0xFEE0 = 0x41, 'A'.
    if (cp >= 0xFF01 && cp <= 0xFF5E)  // full-width forms of ASCII
        return static_cast<char>(cp - 0xFEE0);
    if (cp >= 0x2080 && cp <= 0x2089)  // subscript digits
        return static_cast<char>('0' + (cp - 0x2080));
    // Superscripts one to three lie in U+00A0..U+00FF, so Cp1252Byte takes them first. U+2074
    // gives '0' + 4.
    if (cp == 0x2070 || (cp >= 0x2074 && cp <= 0x2079))  // superscript digits the code page lacks
        return static_cast<char>('0' + (cp - 0x2070));
    return 0;
}

// A letter and a combining accent after it, as one Windows-1252 letter.
bool Compose(std::string& out, char32_t mark)
{
    struct Accent {
        char32_t mark;
        std::string_view bases;
        std::string_view composed;
    };
    static constexpr Accent kAccents[] = {
        {0x300, "AEIOUaeiou", "\xC0\xC8\xCC\xD2\xD9\xE0\xE8\xEC\xF2\xF9"},
        {0x301, "AEIOUYaeiouy", "\xC1\xC9\xCD\xD3\xDA\xDD\xE1\xE9\xED\xF3\xFA\xFD"},
        {0x302, "AEIOUaeiou", "\xC2\xCA\xCE\xD4\xDB\xE2\xEA\xEE\xF4\xFB"},
        {0x303, "ANOano", "\xC3\xD1\xD5\xE3\xF1\xF5"},
        {0x308, "AEIOUYaeiouy", "\xC4\xCB\xCF\xD6\xDC\x9F\xE4\xEB\xEF\xF6\xFC\xFF"},
        {0x30A, "Aa", "\xC5\xE5"},
        {0x30C, "SsZz", "\x8A\x9A\x8E\x9E"},
        {0x327, "Cc", "\xC7\xE7"},
    };
    if (out.empty())
        return false;
    for (const Accent& a : kAccents) {
        if (a.mark != mark)
            continue;
        // Only an ASCII base letter matches, and the composed string holds that base's byte at the
        // same position. A letter that was already composed, or one with no form for this mark, is
        // left as it is and false is returned.
        const std::size_t at = a.bases.find(out.back());
        if (at == std::string_view::npos)
            return false;
        out.back() = a.composed[at];
        return true;
    }
    return false;
}

bool EndsWithDigit(const std::string& s)
{
    return !s.empty() && s.back() >= '0' && s.back() <= '9';
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A decimal number at `i` (a comma may stand for the point); false when
// there is no digit. Overlong numbers are read as far as they mean anything.
bool ReadNumber(std::string_view s, std::size_t& i, double& value)
{
    const std::size_t start = i;
    double v = 0;
    int digits = 0;
    // Past 15 digits a double holds no more exact digits, so later digits only scale the value.
    // The number keeps its size, and i still moves past every digit.
    while (i < s.size() && IsDigit(s[i])) {
        if (digits++ < 15)
            v = v * 10 + (s[i] - '0');
        else
            v *= 10;
        ++i;
    }
    // The point or comma counts only with a digit after it, so "30." stops at 30 and leaves the
    // point unread. With no whole digits, as in ".5", the fraction alone makes a number because
    // digits is raised to 1.
    if (i + 1 < s.size() && (s[i] == '.' || s[i] == ',') && IsDigit(s[i + 1])) {
        ++i;
        double scale = 0.1;
        while (i < s.size() && IsDigit(s[i])) {
            v += (s[i] - '0') * scale;
            scale /= 10;
            ++i;
        }
        digits = std::max(digits, 1);
    }
    if (digits == 0) {
        i = start;
        return false;
    }
    value = v;
    return true;
}

// The longest duration kept; it also keeps the cast to long in range.
constexpr double kMaxMinutes = 1e7;

std::optional<long> ToMinutes(double seconds)
{
    const double minutes = std::round(seconds / 60);
    // round halves away from zero, so 90 seconds is 1.5 minutes and gives 2. The negated test also
    // refuses NaN.
    if (!(minutes >= 0) || minutes > kMaxMinutes)
        return std::nullopt;
    return static_cast<long>(minutes);
}

// Reads what follows the "P" of an ISO 8601 duration: a number and a unit letter in turn, with one
// "T" switching from date units to time units. "T1H30M" gives 3600 + 1800 seconds, so 90. A year
// is refused unless it is zero. "M" before the "T" is gathered as months. A second "T" or an
// unknown unit gives nothing.
std::optional<long> IsoMinutes(std::string_view s)
{
    double seconds = 0;
    double months = 0;
    bool inTime = false;
    bool any = false;
    std::size_t i = 0;
    while (i < s.size()) {
        if (Upper(s[i]) == 'T') {
            if (inTime)
                return std::nullopt;
            inTime = true;
            ++i;
            continue;
        }
        double v = 0;
        // Every number needs its unit after it, so "T30" ends at the number and is refused.
        if (!ReadNumber(s, i, v) || i >= s.size())
            return std::nullopt;
        const char unit = Upper(s[i++]);
        if (!inTime) {
            switch (unit) {
            case 'Y':
                if (v > 0)
                    return std::nullopt;
                break;
            case 'M': months += v; break;
            case 'W': seconds += v * 7 * 86400; break;
            case 'D': seconds += v * 86400; break;
            default: return std::nullopt;
            }
        } else {
            switch (unit) {
            case 'H': seconds += v * 3600; break;
            case 'M': seconds += v * 60; break;
            case 'S': seconds += v; break;
            default: return std::nullopt;
            }
        }
        any = true;
    }
    if (!any)
        return std::nullopt;
    if (months > 0) {
        // Months of cooking are no cooking time; without the "T" it is the
        // common slip for minutes ("P30M").
        if (inTime)
            return std::nullopt;
        // "30M" with no "T" is 30 months, so 30 × 60 seconds, so 30 minutes.
        seconds += months * 60;
    }
    return ToMinutes(seconds);
}

// Sums each number with the unit word after it, stepping over any other byte one at a time. A
// number with no word counts as minutes, and a word beginning "mo", "y" or "w" refuses the whole
// text. "1 hour 30 minutes" gives 3600 + 1800 seconds, so 90; "1,5 h" gives 5400 seconds, so 90 as
// well.
std::optional<long> WrittenMinutes(std::string_view s)
{
    double seconds = 0;
    bool any = false;
    std::size_t i = 0;
    while (i < s.size()) {
        double v = 0;
        if (!ReadNumber(s, i, v)) {
            ++i;
            continue;
        }
        any = true;
        // "1:30" is hours and minutes.
        if (i + 1 < s.size() && s[i] == ':' && IsDigit(s[i + 1])) {
            ++i;
            double m = 0;
            ReadNumber(s, i, m);
            // The digit after ':' was checked, so m is always read: "1:30" gives 5400 seconds.
            seconds += v * 3600 + m * 60;
            continue;
        }
        // Space, tab or a hyphen may stand between a number and its unit, as in "45-minute".
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '-'))
            ++i;
        std::string word;
        while (i < s.size() && ((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z')))
            word.push_back(Upper(s[i++]));
        // Only "MO" refuses, so "min" and "minutes" fall through to the minutes below.
        if (word.starts_with("MO") || word.starts_with("Y") || word.starts_with("W"))
            return std::nullopt;
        if (word.starts_with("H"))
            seconds += v * 3600;
        else if (word.starts_with("D"))
            seconds += v * 86400;
        else if (word.starts_with("S"))
            seconds += v;
        else
            seconds += v * 60;  // minutes, written or understood
    }
    if (!any)
        return std::nullopt;
    return ToMinutes(seconds);
}

}  // namespace

std::string WebPageText(std::string_view bytes)
{
    // UTF-16 is returned straight from FromUtf16. A UTF-8 mark is only dropped, so the counting
    // below still runs on the rest.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    else if (bytes.starts_with("\xFF\xFE"))
        return FromUtf16(bytes.substr(2), false);
    else if (bytes.starts_with("\xFE\xFF"))
        return FromUtf16(bytes.substr(2), true);
    // UTF-8 unless the bytes say otherwise: sequences that are not UTF-8 and
    // none that are, or more bad ones than good, mean an older single-byte page.
    std::size_t good = 0;
    std::size_t bad = 0;
    // good counts multi-byte code points and bad counts single bytes that are no code point; ASCII
    // counts as neither, so a page that is all ASCII has no bad byte and is returned as it is.
    // With 2 bad and 5 good the text stays UTF-8; with 3 bad and 1 good it is read as
    // Windows-1252.
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t at = i;
        const char32_t cp = NextCodePoint(bytes, i);
        if (cp == kReplacement && i == at + 1)
            ++bad;
        else if (i > at + 1)
            ++good;
    }
    if (bad == 0)
        return std::string(bytes);
    if (bad > good)
        return Cp1252ToUtf8(bytes);
    // Mostly UTF-8 with a few bad bytes: each bad byte becomes U+FFFD and everything else is kept.
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();)
        AppendUtf8(out, NextCodePoint(bytes, i));
    return out;
}

std::string CollapseWhiteSpace(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    bool space = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        // Tested before IsInvisible, so tab and line breaks, which also lie below 0x20, become a
        // space instead of vanishing.
        if (IsSpace(cp)) {
            space = true;
            continue;
        }
        if (IsInvisible(cp))
            continue;
        // A space is written only before the next visible character and never first, so runs
        // shrink to one and the ends lose theirs. Invisible characters inside a run neither end it
        // nor add to it: "a", space, U+200B, space, "b" gives "a b".
        if (space && !out.empty())
            out.push_back(' ');
        space = false;
        AppendUtf8(out, cp);
    }
    return out;
}

std::vector<std::string> CollapsedLines(std::string_view utf8)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    auto take = [&](std::size_t end) {
        std::string line = CollapseWhiteSpace(utf8.substr(start, end - start));
        if (!line.empty())
            lines.push_back(std::move(line));
    };
    // "\r\n" is two breaks, and take drops the empty piece between them.
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t at = i;
        if (IsLineBreak(NextCodePoint(utf8, i))) {
            take(at);
            start = i;
        }
    }
    take(utf8.size());
    return lines;
}

std::string ToCookbookText(std::string_view utf8, std::size_t& replaced)
{
    // Counts letters written as their closest letter, then discards that count.
    std::size_t closest = 0;
    return ToCookbookText(utf8, replaced, closest);
}

std::string ToCookbookText(std::string_view utf8, std::size_t& replaced, std::size_t& closest)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        // Line breaks and tabs become spaces, so no '\n' or '\r' reaches the cookbook text; other
        // controls and DEL are dropped without being counted.
        if (cp < 0x80) {
            if (cp == '\t' || cp == '\n' || cp == '\r')
                out.push_back(' ');
            else if (cp >= 0x20 && cp != 0x7F)
                out.push_back(static_cast<char>(cp));
            continue;
        }
        // Tested before Cp1252Byte, which would keep the no-break byte, so the cookbook gets an
        // ordinary space.
        if (cp == 0xA0) {
            out.push_back(' ');
            continue;
        }
        if (IsInvisible(cp))
            continue;
        // Fractions come before the code page, so ½ is spelled out even though Windows-1252 has
        // it; a digit before it gets a space, so "2¾" gives "2 3/4".
        if (const std::string_view fraction = Fraction(cp); !fraction.empty()) {
            if (EndsWithDigit(out))
                out.push_back(' ');
            out.append(fraction);
            continue;
        }
        // PlainForm is also tried before Cp1252Byte, so a character that both could write takes
        // its plain form.
        if (const std::string_view plain = PlainForm(cp); !plain.empty()) {
            out.append(plain);
            // The letters among them (ĳ, ẞ) are letters the code page lacks.
            if (cp < 0x2000 && IsAsciiAlpha(plain.back()))
                ++closest;
            continue;
        }
        if (const int byte = Cp1252Byte(cp); byte >= 0) {
            out.push_back(static_cast<char>(byte));
            continue;
        }
        // When the mark joins, the letter's byte is replaced: "e" + U+0301 leaves one byte. When
        // it cannot join, the mark is dropped: "x" + U+0301 gives "x" and one closest.
        if (cp >= 0x300 && cp <= 0x36F) {
            // An accent the letter before cannot carry leaves the plain letter.
            if (!Compose(out, cp) && !out.empty() && IsAsciiAlpha(out.back()))
                ++closest;
            continue;
        }
        if (const char letter = PlainLetter(cp); letter != 0) {
            out.push_back(letter);
            ++closest;
            continue;
        }
        out.push_back('?');
        ++replaced;
    }
    return out;
}

std::optional<long> DurationMinutes(std::string_view text)
{
    const std::string_view t = Trim(text, Blanks::SpaceTabLine);
    if (t.empty())
        return std::nullopt;
    // The "P" is dropped here, so IsoMinutes sees only what follows; spaces are removed, so "PT1H
    // 30M" reaches it as "T1H30M".
    if (t.front() == 'P' || t.front() == 'p') {
        // "PT1H 30M" is written too.
        std::string compact;
        for (const char c : t.substr(1)) {
            if (c != ' ')
                compact.push_back(c);
        }
        return IsoMinutes(compact);
    }
    // A leading minus is refused here; WrittenMinutes would step over it and read "-5 min" as 5.
    if (t.front() == '-')
        return std::nullopt;
    return WrittenMinutes(t);
}

std::string YieldNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && !IsDigit(text[i]))
        ++i;
    std::string out;
    while (i < text.size() && IsDigit(text[i]))
        out.push_back(text[i++]);
    // Ten digits or more give nothing: "1234567890" gives "".
    if (out.size() > 9)
        return {};  // no count of servings
    // The point needs a digit on both sides and keeps at most three decimals: "1.23456" gives
    // "1.234", and "4." gives "4". A comma is no point here.
    if (!out.empty() && i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
        out.push_back('.');
        ++i;
        for (int k = 0; k < 3 && i < text.size() && IsDigit(text[i]); ++k)
            out.push_back(text[i++]);
    }
    return out;
}

std::string YieldServings(std::string_view text)
{
    // Words that may stand beside the number of a count of servings; any
    // other word names what the number counts or measures.
    static constexpr std::string_view kServingWords[] = {
        "serves",    "serve",   "serving",       "servings",  "portion",  "portions",  "people",
        "person",    "persons", "pers",          "feeds",     "makes",    "yield",     "yields",
        "about",     "approx",  "approximately", "around",    "to",       "or",        "for",
        "up",        "ca",      "portioner",     "personer",  "port",     "portionen", "personen",
        "personnes", "porcji",  "porcje",        "porciones", "porzioni", "persone",
    };
    // Letters make words; digits, punctuation and signs part them.
    const auto isLetter = [](char32_t cp) {
        // Letters outside ASCII are taken broadly: anything from U+00C0 up, except ×, ÷,
        // U+2000..U+2BFF and U+FFFD.
        return (cp < 0x80 && IsAsciiAlpha(static_cast<char>(cp)))
               || (cp >= 0xC0 && cp != 0xD7 && cp != 0xF7 && !(cp >= 0x2000 && cp <= 0x2BFF) && cp != kReplacement);
    };
    std::string word;
    // Ends the current word. A run of non-letters leaves the word empty and passes; any other word
    // must be one of kServingWords. The word is cleared either way.
    const auto known = [&] {
        const bool ok =
            word.empty()
            || std::find(std::begin(kServingWords), std::end(kServingWords), word) != std::end(kServingWords);
        word.clear();
        return ok;
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t cp = NextCodePoint(text, i);
        if (!isLetter(cp)) {
            if (!known())
                return {};
            continue;
        }
        // Only ASCII letters are lowered, and other letters are kept as their bytes, so no such
        // word matches a serving word: "4 Stück" gives "".
        if (cp < 0x80)
            word.push_back(static_cast<char>(cp >= 'A' && cp <= 'Z' ? cp - 'A' + 'a' : cp));
        else
            word.append(text.substr(at, i - at));
    }
    // The last word has no character after it to end it, so it is checked here.
    if (!known())
        return {};
    // Every word passed, so the number is a count of servings: "Feeds 8 people" gives "8".
    return YieldNumber(text);
}

}  // namespace pottiva
