#include "kitchen/amount.h"

#include <array>
#include <cmath>
#include <vector>

#include "data/asciichars.h"
#include "data/codec.h"

namespace pottiva::kitchen {
namespace {

constexpr auto V = Dimension::Volume;
constexpr auto M = Dimension::Mass;
constexpr auto C = Dimension::Count;
constexpr auto Metric = MeasureSystem::Metric;
constexpr auto Us = MeasureSystem::Us;
constexpr auto Neutral = MeasureSystem::Neutral;

// The US measures are the customary ones (a cup of 236.588 ml, not the
// metric cup of 250); the Swedish spoons are the metric kitchen spoons.
constexpr std::array kUnits = {
    // id, dimension, base, system, fractions, Meal-Master code, singular, plural
    Unit{"ml", V, 1, Metric, false, "ml", "ml", "ml"},
    Unit{"cl", V, 10, Metric, false, "cl", "cl", "cl"},
    Unit{"dl", V, 100, Metric, false, "dl", "dl", "dl"},
    Unit{"l", V, 1000, Metric, false, "l", "l", "l"},
    Unit{"cc", V, 1, Metric, false, "cb", "cc", "cc"},
    Unit{"krm", V, 1, Metric, true, "", "krm", "krm"},
    Unit{"tsk", V, 5, Metric, true, "", "tsk", "tsk"},
    Unit{"msk", V, 15, Metric, true, "", "msk", "msk"},
    Unit{"tsp", V, 4.92892159375, Us, true, "ts", "tsp", "tsp"},
    Unit{"tbsp", V, 14.78676478125, Us, true, "tb", "tbsp", "tbsp"},
    Unit{"floz", V, 29.5735295625, Us, true, "fl", "fl oz", "fl oz"},
    Unit{"cup", V, 236.5882365, Us, true, "c", "cup", "cups"},
    Unit{"pint", V, 473.176473, Us, true, "pt", "pint", "pints"},
    Unit{"quart", V, 946.352946, Us, true, "qt", "quart", "quarts"},
    Unit{"gallon", V, 3785.411784, Us, true, "ga", "gallon", "gallons"},
    Unit{"mg", M, 0.001, Metric, false, "mg", "mg", "mg"},
    Unit{"cg", M, 0.01, Metric, false, "cg", "cg", "cg"},
    Unit{"dg", M, 0.1, Metric, false, "dg", "dg", "dg"},
    Unit{"g", M, 1, Metric, false, "g", "g", "g"},
    Unit{"hg", M, 100, Metric, false, "", "hg", "hg"},
    Unit{"kg", M, 1000, Metric, false, "kg", "kg", "kg"},
    Unit{"oz", M, 28.349523125, Us, true, "oz", "oz", "oz"},
    Unit{"lb", M, 453.59237, Us, true, "lb", "lb", "lb"},
    Unit{"st", C, 0, Neutral, true, "ea", "st", "st"},
    Unit{"forp", C, 0, Neutral, true, "pk", "f\xF6rp", "f\xF6rp"},
    Unit{"burk", C, 0, Neutral, true, "cn", "burk", "burkar"},
    Unit{"nypa", C, 0, Neutral, true, "pn", "nypa", "nypor"},
    Unit{"pinch", C, 0, Neutral, true, "pn", "pinch", "pinches"},
    Unit{"dash", C, 0, Neutral, true, "ds", "dash", "dashes"},
    Unit{"drop", C, 0, Neutral, true, "dr", "drop", "drops"},
    Unit{"clove", C, 0, Neutral, true, "", "clove", "cloves"},
    Unit{"can", C, 0, Neutral, true, "cn", "can", "cans"},
    Unit{"package", C, 0, Neutral, true, "pk", "package", "packages"},
    Unit{"carton", C, 0, Neutral, true, "ct", "carton", "cartons"},
    Unit{"stick", C, 0, Neutral, true, "", "stick", "sticks"},
    Unit{"bunch", C, 0, Neutral, true, "bn", "bunch", "bunches"},
    Unit{"slice", C, 0, Neutral, true, "sl", "slice", "slices"},
    Unit{"piece", C, 0, Neutral, true, "", "piece", "pieces"},
    Unit{"each", C, 0, Neutral, true, "ea", "each", "each"},
    Unit{"serving", C, 0, Neutral, true, "x", "x", "x"},
    Unit{"small", C, 0, Neutral, true, "sm", "sm", "sm"},
    Unit{"medium", C, 0, Neutral, true, "md", "md", "md"},
    Unit{"large", C, 0, Neutral, true, "lg", "lg", "lg"},
};

struct Spelling {
    std::string_view text;  // small letters, Windows-1252, without a trailing "."
    std::string_view id;
};

// Every way of writing a unit that a recipe is likely to hold. "t" and "T"
// are told apart before this table is asked.
constexpr std::array kSpellings = {
    Spelling{"ml", "ml"},
    Spelling{"milliliter", "ml"},
    Spelling{"milliliters", "ml"},
    Spelling{"millilitre", "ml"},
    Spelling{"millilitres", "ml"},
    Spelling{"cl", "cl"},
    Spelling{"dl", "dl"},
    Spelling{"deciliter", "dl"},
    Spelling{"l", "l"},
    Spelling{"liter", "l"},
    Spelling{"liters", "l"},
    Spelling{"litre", "l"},
    Spelling{"litres", "l"},
    Spelling{"lit", "l"},
    Spelling{"cc", "cc"},
    Spelling{"cb", "cc"},
    Spelling{"krm", "krm"},
    Spelling{"kryddm\xE5tt", "krm"},
    Spelling{"tsk", "tsk"},
    Spelling{"tesked", "tsk"},
    Spelling{"teskedar", "tsk"},
    Spelling{"msk", "msk"},
    Spelling{"matsked", "msk"},
    Spelling{"matskedar", "msk"},
    Spelling{"tsp", "tsp"},
    Spelling{"tsps", "tsp"},
    Spelling{"ts", "tsp"},
    Spelling{"tspn", "tsp"},
    Spelling{"teaspoon", "tsp"},
    Spelling{"teaspoons", "tsp"},
    Spelling{"tbsp", "tbsp"},
    Spelling{"tbsps", "tbsp"},
    Spelling{"tbs", "tbsp"},
    Spelling{"tb", "tbsp"},
    Spelling{"tbl", "tbsp"},
    Spelling{"tbls", "tbsp"},
    Spelling{"tblsp", "tbsp"},
    Spelling{"tablespoon", "tbsp"},
    Spelling{"tablespoons", "tbsp"},
    Spelling{"fl", "floz"},
    Spelling{"fluid", "floz"},
    Spelling{"floz", "floz"},
    Spelling{"fluid ounce", "floz"},
    Spelling{"fluid ounces", "floz"},
    Spelling{"c", "cup"},
    Spelling{"cup", "cup"},
    Spelling{"cups", "cup"},
    Spelling{"pt", "pint"},
    Spelling{"pts", "pint"},
    Spelling{"pint", "pint"},
    Spelling{"pints", "pint"},
    Spelling{"qt", "quart"},
    Spelling{"qts", "quart"},
    Spelling{"quart", "quart"},
    Spelling{"quarts", "quart"},
    Spelling{"ga", "gallon"},
    Spelling{"gal", "gallon"},
    Spelling{"gallon", "gallon"},
    Spelling{"gallons", "gallon"},
    Spelling{"mg", "mg"},
    Spelling{"cg", "cg"},
    Spelling{"dg", "dg"},
    Spelling{"g", "g"},
    Spelling{"gr", "g"},
    Spelling{"gm", "g"},
    Spelling{"gram", "g"},
    Spelling{"grams", "g"},
    Spelling{"gramme", "g"},
    Spelling{"grammes", "g"},
    Spelling{"hg", "hg"},
    Spelling{"kg", "kg"},
    Spelling{"kilo", "kg"},
    Spelling{"kilos", "kg"},
    Spelling{"kilogram", "kg"},
    Spelling{"kilograms", "kg"},
    Spelling{"oz", "oz"},
    Spelling{"ozs", "oz"},
    Spelling{"ounce", "oz"},
    Spelling{"ounces", "oz"},
    Spelling{"lb", "lb"},
    Spelling{"lbs", "lb"},
    Spelling{"pound", "lb"},
    Spelling{"pounds", "lb"},
    Spelling{"st", "st"},
    Spelling{"stycken", "st"},
    Spelling{"f\xF6rp", "forp"},
    Spelling{"f\xF6rpackning", "forp"},
    Spelling{"f\xF6rpackningar", "forp"},
    Spelling{"paket", "forp"},
    Spelling{"burk", "burk"},
    Spelling{"burkar", "burk"},
    Spelling{"nypa", "nypa"},
    Spelling{"nypor", "nypa"},
    Spelling{"pinch", "pinch"},
    Spelling{"pinches", "pinch"},
    Spelling{"pn", "pinch"},
    Spelling{"dash", "dash"},
    Spelling{"dashes", "dash"},
    Spelling{"ds", "dash"},
    Spelling{"drop", "drop"},
    Spelling{"drops", "drop"},
    Spelling{"dr", "drop"},
    Spelling{"clove", "clove"},
    Spelling{"cloves", "clove"},
    Spelling{"can", "can"},
    Spelling{"cans", "can"},
    Spelling{"cn", "can"},
    Spelling{"tin", "can"},
    Spelling{"tins", "can"},
    Spelling{"package", "package"},
    Spelling{"packages", "package"},
    Spelling{"pkg", "package"},
    Spelling{"pkgs", "package"},
    Spelling{"pk", "package"},
    Spelling{"pack", "package"},
    Spelling{"packs", "package"},
    Spelling{"packet", "package"},
    Spelling{"packets", "package"},
    Spelling{"ct", "carton"},
    Spelling{"carton", "carton"},
    Spelling{"cartons", "carton"},
    Spelling{"stick", "stick"},
    Spelling{"sticks", "stick"},
    Spelling{"bn", "bunch"},
    Spelling{"bunch", "bunch"},
    Spelling{"bunches", "bunch"},
    Spelling{"sl", "slice"},
    Spelling{"slice", "slice"},
    Spelling{"slices", "slice"},
    Spelling{"piece", "piece"},
    Spelling{"pieces", "piece"},
    Spelling{"pc", "piece"},
    Spelling{"pcs", "piece"},
    Spelling{"ea", "each"},
    Spelling{"each", "each"},
    Spelling{"x", "serving"},
    Spelling{"sm", "small"},
    Spelling{"md", "medium"},
    Spelling{"lg", "large"},
};

// A size, not an amount: "1 inch piece ginger", "2 cm". Scaling such a
// line would change the cut, not how much is bought.
constexpr std::array<std::string_view, 6> kLengths = {"inch", "inches", "in", "cm", "mm", "\""};

struct NumberWord {
    std::string_view text;  // small letters, Windows-1252
    double value;
};

constexpr std::array kNumberWords = {
    NumberWord{"one", 1},    NumberWord{"two", 2},     NumberWord{"three", 3},   NumberWord{"four", 4},
    NumberWord{"five", 5},   NumberWord{"six", 6},     NumberWord{"seven", 7},   NumberWord{"eight", 8},
    NumberWord{"nine", 9},   NumberWord{"ten", 10},    NumberWord{"eleven", 11}, NumberWord{"twelve", 12},
    NumberWord{"half", 0.5}, NumberWord{"en", 1},      NumberWord{"ett", 1},     NumberWord{"tv\xE5", 2},
    NumberWord{"tre", 3},    NumberWord{"fyra", 4},    NumberWord{"fem", 5},     NumberWord{"sex", 6},
    NumberWord{"sju", 7},    NumberWord{"\xE5tta", 8}, NumberWord{"nio", 9},     NumberWord{"tio", 10},
    NumberWord{"elva", 11},  NumberWord{"tolv", 12},   NumberWord{"halv", 0.5},  NumberWord{"halva", 0.5},
};

// Digits beyond these make a number no kitchen weighs: read, but not
// computed with.
constexpr std::size_t kMaxDigits = 9;

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The vulgar fractions, by their bytes in either encoding.
struct Vulgar {
    std::string_view bytes;
    double value;
};
constexpr std::array kCp1252Vulgar = {Vulgar{"\xBD", 0.5}, Vulgar{"\xBC", 0.25}, Vulgar{"\xBE", 0.75}};
constexpr std::array kUtf8Vulgar = {
    Vulgar{"\xC2\xBD", 1.0 / 2},     Vulgar{"\xC2\xBC", 1.0 / 4},     Vulgar{"\xC2\xBE", 3.0 / 4},
    Vulgar{"\xE2\x85\x93", 1.0 / 3}, Vulgar{"\xE2\x85\x94", 2.0 / 3}, Vulgar{"\xE2\x85\x95", 1.0 / 5},
    Vulgar{"\xE2\x85\x96", 2.0 / 5}, Vulgar{"\xE2\x85\x97", 3.0 / 5}, Vulgar{"\xE2\x85\x98", 4.0 / 5},
    Vulgar{"\xE2\x85\x99", 1.0 / 6}, Vulgar{"\xE2\x85\x9A", 5.0 / 6}, Vulgar{"\xE2\x85\x9B", 1.0 / 8},
    Vulgar{"\xE2\x85\x9C", 3.0 / 8}, Vulgar{"\xE2\x85\x9D", 5.0 / 8}, Vulgar{"\xE2\x85\x9E", 7.0 / 8},
    Vulgar{"\xE2\x85\x90", 1.0 / 7}, Vulgar{"\xE2\x85\x91", 1.0 / 9}, Vulgar{"\xE2\x85\x92", 1.0 / 10},
};

// A short word in small letters, held without the heap: reading the
// amounts of a whole cookbook makes several per line.
struct Word {
    std::array<char, 24> buf;  // only the first n are ever read
    std::size_t n = 0;
    std::string_view view() const { return {buf.data(), n}; }
    bool empty() const { return n == 0; }
    friend bool operator==(const Word& w, std::string_view s) { return w.view() == s; }
};

// Reads the line from a position on; every step either takes bytes or
// leaves the position where it was.
class Scanner {
public:
    Scanner(std::string_view line, TextEncoding encoding) : m_s(line), m_enc(encoding) { }

    std::size_t pos = 0;

    bool atEnd() const { return pos >= m_s.size(); }
    char peek(std::size_t ahead = 0) const { return pos + ahead < m_s.size() ? m_s[pos + ahead] : '\0'; }
    std::string_view text() const { return m_s; }

    std::size_t skipBlanks()
    {
        const std::size_t from = pos;
        while (!atEnd() && IsBlank(m_s[pos]))
            ++pos;
        return pos - from;
    }

    // A run of digits: its value, and whether it is short enough to count.
    bool digits(double& value, bool& usable)
    {
        const std::size_t from = pos;
        value = 0;
        while (!atEnd() && IsDigit(m_s[pos])) {
            value = value * 10 + (m_s[pos] - '0');
            ++pos;
        }
        if (pos - from > kMaxDigits)
            usable = false;
        return pos > from;
    }

    // Every vulgar fraction starts with a byte above ASCII: most calls end
    // at the first test, inline.
    std::optional<double> vulgar()
    {
        if (pos >= m_s.size() || static_cast<unsigned char>(m_s[pos]) < 0x80)
            return std::nullopt;
        return vulgarAbove();
    }

    std::optional<double> vulgarAbove()
    {
        auto take = [&](const auto& table) -> std::optional<double> {
            for (const auto& v : table) {
                if (m_s.substr(pos).starts_with(v.bytes)) {
                    pos += v.bytes.size();
                    return v.value;
                }
            }
            return std::nullopt;
        };
        return m_enc == TextEncoding::Cp1252 ? take(kCp1252Vulgar) : take(kUtf8Vulgar);
    }

    bool slash()
    {
        if (peek() == '/') {
            ++pos;
            return true;
        }
        if (m_enc == TextEncoding::Utf8 && m_s.substr(pos).starts_with("\xE2\x81\x84")) {  // fraction slash
            pos += 3;
            return true;
        }
        return false;
    }

    // "-", an en dash or an em dash, in the line's encoding.
    bool dash()
    {
        if (peek() == '-') {
            ++pos;
            return true;
        }
        if (static_cast<unsigned char>(peek()) < 0x80)
            return false;
        const std::string_view rest = m_s.substr(pos);
        if (m_enc == TextEncoding::Cp1252 && (peek() == '\x96' || peek() == '\x97')) {
            ++pos;
            return true;
        }
        if (m_enc == TextEncoding::Utf8 && (rest.starts_with("\xE2\x80\x93") || rest.starts_with("\xE2\x80\x94"))) {
            pos += 3;
            return true;
        }
        return false;
    }

    // A word: ASCII letters and any byte above ASCII that is no vulgar
    // fraction (the letters of both encodings), in small letters and
    // Windows-1252; `end` is where it stops. A word longer than any unit or
    // number word comes back empty.
    Word word(std::size_t& end) const
    {
        std::size_t i = pos;
        bool high = false;
        while (i < m_s.size()) {
            const char c = m_s[i];
            const bool above = static_cast<unsigned char>(c) >= 0x80;
            if (!IsAsciiLetter(c) && !(above && !isVulgarAt(i)))
                break;
            high = high || above;
            ++i;
        }
        end = i;
        Word w;
        const std::string_view raw = m_s.substr(pos, i - pos);
        if (raw.size() > w.buf.size())
            return w;
        if (high && m_enc == TextEncoding::Utf8) {
            auto cp = Utf8ToCp1252(raw);
            if (!cp || cp->size() > w.buf.size())
                return w;
            for (const char c : *cp)
                w.buf[w.n++] = LowerCp1252(c);
            return w;
        }
        for (const char c : raw)
            w.buf[w.n++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : high ? LowerCp1252(c) : c;
        return w;
    }

private:
    bool isVulgarAt(std::size_t i) const
    {
        const std::string_view at = m_s.substr(i);
        if (m_enc == TextEncoding::Cp1252)
            return at[0] == '\xBC' || at[0] == '\xBD' || at[0] == '\xBE';
        for (const auto& v : kUtf8Vulgar) {
            if (at.starts_with(v.bytes))
                return true;
        }
        return false;
    }

    std::string_view m_s;
    TextEncoding m_enc;
};

// One number: "3", "1.5", "0,5", "1/2", "1 1/2", "1-1/2", "1½", "1 ½", "½".
// On failure the scanner stays where it was.
bool ReadNumber(Scanner& sc, double& value, bool& usable, char& decimalMark)
{
    if (auto v = sc.vulgar()) {
        value = *v;
        return true;
    }
    double whole = 0;
    if (!sc.digits(whole, usable))
        return false;
    value = whole;
    // A decimal: a mark between digits.
    if ((sc.peek() == '.' || sc.peek() == ',') && IsDigit(sc.peek(1))) {
        const char mark = sc.peek();
        ++sc.pos;
        const std::size_t from = sc.pos;
        double scale = 1;
        while (!sc.atEnd() && IsDigit(sc.peek())) {
            scale /= 10;
            value += (sc.peek() - '0') * scale;
            ++sc.pos;
        }
        if (sc.pos - from > kMaxDigits)
            usable = false;
        decimalMark = mark;
        return true;
    }
    // A fraction straight after the digits.
    {
        const std::size_t at = sc.pos;
        if (sc.slash()) {
            double den = 0;
            if (sc.digits(den, usable)) {
                if (den == 0)
                    usable = false;
                value = den == 0 ? 0 : whole / den;
                return true;
            }
            sc.pos = at;  // "1/" is not a fraction
        }
    }
    // A vulgar fraction glued on: "1½".
    if (auto v = sc.vulgar()) {
        value = whole + *v;
        return true;
    }
    // A mixed number: "1 1/2", "1 ½", "1-1/2" (the Meal-Master archives
    // join the two with a hyphen).
    {
        const std::size_t at = sc.pos;
        const bool hyphen = sc.peek() == '-';
        if (hyphen)
            ++sc.pos;
        else
            sc.skipBlanks();
        // Only a digit or a fraction's first byte can go on a number.
        const bool more = IsDigit(sc.peek()) || static_cast<unsigned char>(sc.peek()) >= 0x80;
        if (sc.pos > at && more) {
            if (!hyphen) {
                if (auto v = sc.vulgar()) {
                    value = whole + *v;
                    return true;
                }
            }
            double num = 0;
            bool fracUsable = true;
            if (sc.digits(num, fracUsable) && sc.slash()) {
                double den = 0;
                if (sc.digits(den, fracUsable) && (num < den || den == 0)) {
                    usable = usable && fracUsable && den != 0;
                    if (den == 0)
                        den = 1;
                    value = whole + num / den;
                    return true;
                }
            }
        }
        sc.pos = at;
    }
    return true;
}

const Unit* ById(std::string_view id);

// The unit a word in small letters names, without a trailing ".". The
// spellings are looked up by their first letter: a handful each, compared
// by length first, which is quicker than hashing words this short.
const Unit* UnitNamedLower(std::string_view lower)
{
    struct ByFirst {
        std::array<std::vector<std::pair<std::string_view, const Unit*>>, 256> lists;
    };
    static const ByFirst* const table = [] {
        auto* t = new ByFirst;
        for (const auto& s : kSpellings)
            t->lists[static_cast<unsigned char>(s.text.front())].emplace_back(s.text, ById(s.id));
        return t;
    }();
    if (lower.empty())
        return nullptr;
    for (const auto& [text, unit] : table->lists[static_cast<unsigned char>(lower.front())]) {
        if (text == lower)
            return unit;
    }
    return nullptr;
}

const Unit* ById(std::string_view id)
{
    for (const auto& u : kUnits) {
        if (u.id == id)
            return &u;
    }
    return nullptr;
}

// What may stand right after an amount or a unit: the end, a blank or a
// mark that ends a phrase.
bool EndsPhrase(char c)
{
    return c == '\0' || IsBlank(c) || c == ',' || c == ';' || c == ')';
}

// The unit at the scanner, taking its word (and a trailing "." and the "oz"
// of "fl oz"); nullptr, with the scanner unmoved, when none stands there.
const Unit* ReadUnit(Scanner& sc)
{
    std::size_t end = 0;
    const Word lower = sc.word(end);
    if (lower.empty())
        return nullptr;
    const std::string_view line = sc.text();
    const std::string_view raw = line.substr(sc.pos, end - sc.pos);
    const Unit* unit = nullptr;
    if (raw.size() == 1 && raw[0] == 't')
        unit = ById("tsp");
    else if (raw.size() == 1 && raw[0] == 'T')
        unit = ById("tbsp");
    else
        unit = UnitNamedLower(lower.view());
    if (unit == nullptr)
        return nullptr;
    std::size_t after = end;
    if (after < line.size() && line[after] == '.')
        ++after;
    // "fl oz", "fl. oz.", "fluid ounces".
    if (lower.view().front() == 'f' && unit->id == "floz" && (lower == "fl" || lower == "fluid")) {
        std::size_t j = after;
        while (j < line.size() && IsBlank(line[j]))
            ++j;
        Scanner next(line, TextEncoding::Cp1252);
        next.pos = j;
        std::size_t wordEnd = 0;
        const Word w = next.word(wordEnd);
        if (w == "oz" || w == "ounce" || w == "ounces") {
            after = wordEnd;
            if (after < line.size() && line[after] == '.')
                ++after;
        } else if (lower == "fluid") {
            return nullptr;
        }
    }
    if (!EndsPhrase(after < line.size() ? line[after] : '\0'))
        return nullptr;
    sc.pos = after;
    return unit;
}

bool IsLength(const Scanner& sc)
{
    const char first = LowerCp1252(sc.peek());
    if (first == '"')
        return true;
    if (first != 'i' && first != 'c' && first != 'm')
        return false;
    std::size_t end = 0;
    const Word w = sc.word(end);
    for (const auto l : kLengths) {
        if (w == l) {
            const std::string_view line = sc.text();
            std::size_t after = end;
            if (after < line.size() && line[after] == '.')
                ++after;
            return EndsPhrase(after < line.size() ? line[after] : '\0');
        }
    }
    return false;
}

// A number word at the scanner ("two", "tre", "half a", "a"): its value,
// the scanner moved past it. "a" and "an" count only before a unit ("a
// pinch", not "a few").
std::optional<double> ReadNumberWord(Scanner& sc)
{
    std::size_t end = 0;
    const Word w = sc.word(end);
    if (w.empty() || !EndsPhrase(sc.text().size() > end ? sc.text()[end] : '\0'))
        return std::nullopt;
    const std::size_t start = sc.pos;
    auto articleAt = [&](std::size_t at) {
        Scanner next = sc;
        next.pos = at;
        next.skipBlanks();
        std::size_t e = 0;
        const Word a = next.word(e);
        if ((a == "a" || a == "an") && EndsPhrase(e < sc.text().size() ? sc.text()[e] : '\0'))
            return e;
        return std::size_t{0};
    };
    if (w == "a" || w == "an") {
        sc.pos = end;
        const std::size_t gap = sc.skipBlanks();
        std::size_t e = 0;
        if (gap > 0 && sc.word(e) == "half" && EndsPhrase(e < sc.text().size() ? sc.text()[e] : '\0')) {
            sc.pos = e;
            return 0.5;
        }
        Scanner probe = sc;
        if (gap > 0 && ReadUnit(probe) != nullptr) {
            sc.pos = end;
            return 1.0;
        }
        sc.pos = start;
        return std::nullopt;
    }
    for (const auto& n : kNumberWords) {
        if (w == n.text) {
            sc.pos = end;
            if (n.value == 0.5) {
                if (const std::size_t e = articleAt(end))
                    sc.pos = e;  // "half a cup"
            }
            return n.value;
        }
    }
    return std::nullopt;
}

}  // namespace

const Unit* FindUnit(std::string_view id)
{
    return ById(id);
}

const Unit* UnitNamed(std::string_view word)
{
    if (word == "t")
        return ById("tsp");
    if (word == "T")
        return ById("tbsp");
    if (word.ends_with('.'))
        word.remove_suffix(1);
    if (word.empty() || word.size() > 32)
        return nullptr;
    return UnitNamedLower(LowerCp1252(word));
}

Amount ReadAmount(std::string_view line, TextEncoding encoding)
{
    Amount a;
    Scanner sc(line, encoding);
    sc.skipBlanks();
    a.begin = a.end = a.unitBegin = a.unitEnd = a.restBegin = sc.pos;
    const std::size_t start = sc.pos;

    Quantity q;
    bool usable = true;
    char mark = '\0';
    if (ReadNumber(sc, q.low, usable, mark)) {
        q.high = q.low;
        // A range: "2-3", "2 - 3", "2–3", "2 to 3", "2 till 3".
        const std::size_t at = sc.pos;
        sc.skipBlanks();
        bool joined = sc.dash();
        if (!joined && (sc.peek() == 't' || sc.peek() == 'T')) {
            std::size_t e = 0;
            const Word w = sc.word(e);
            if ((w == "to" || w == "till") && sc.pos > at) {
                sc.pos = e;
                joined = true;
            }
        }
        if (joined) {
            sc.skipBlanks();
            double high = 0;
            bool highUsable = true;
            char highMark = '\0';
            if (ReadNumber(sc, high, highUsable, highMark)) {
                q.high = high;
                usable = usable && highUsable;
                if (mark == '\0')
                    mark = highMark;
            } else {
                sc.pos = at;
            }
        } else {
            sc.pos = at;
        }
        // "2-inch", "3x4", "2%": not an amount at the start of the line.
        const char next = sc.peek();
        const bool glued = !EndsPhrase(next);
        if (glued) {
            Scanner unitScan = sc;
            if (ReadUnit(unitScan) == nullptr)
                return a;
        }
    } else if (auto w = ReadNumberWord(sc)) {
        q.low = q.high = *w;
        a.word = true;
    } else {
        return a;
    }

    a.end = sc.pos;
    const std::size_t afterNumber = sc.pos;
    sc.skipBlanks();
    // "1/4    -inch": the end of a size carried over from the line above.
    if (IsLength(sc) || sc.peek() == '-') {
        // One object returned on every path, so that it is built in place.
        a.begin = a.end = a.unitBegin = a.unitEnd = a.restBegin = start;
        a.word = false;
        return a;
    }
    a.quantity = q;
    a.usable = usable && std::isfinite(q.low) && std::isfinite(q.high);
    a.decimalMark = mark;
    const std::size_t unitStart = sc.pos;
    if (const Unit* unit = ReadUnit(sc)) {
        a.unit = unit;
        a.unitBegin = unitStart;
        a.unitEnd = sc.pos;
        sc.skipBlanks();
        a.restBegin = sc.pos;
    } else {
        a.unitBegin = a.unitEnd = a.end;
        sc.pos = afterNumber;
        sc.skipBlanks();
        a.restBegin = sc.pos;
    }
    return a;
}

std::string_view IngredientName(std::string_view line, TextEncoding encoding)
{
    const Amount a = ReadAmount(line, encoding);
    std::string_view rest = line.substr(a.has() ? a.restBegin : 0);
    rest = TrimStart(rest, Blanks::SpaceTab);
    if (rest.size() > 3 && (rest[0] == 'o' || rest[0] == 'O') && (rest[1] == 'f' || rest[1] == 'F') && IsBlank(rest[2]))
        rest = TrimStart(rest.substr(3), Blanks::SpaceTab);
    const std::size_t stop = rest.find_first_of(",;(");
    return Trim(rest.substr(0, stop), Blanks::SpaceTab);
}

}  // namespace pottiva::kitchen
