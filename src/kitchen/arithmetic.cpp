/*
 * Rewrites ingredient lines and whole recipes for another number of servings or another measure
 * system. Scaling and conversion both read a line with ReadAmount, compute a new quantity, format
 * it with FormatQuantity (fractions for units marked so, short decimals otherwise) and splice it
 * over the quantity's bytes, keeping the rest as typed. RewriteRecipe ties these together: it
 * picks a decimal mark from the ingredient list, runs RewriteLines (scaling first, then
 * conversion, on each line), scales the servings text, and adds the other temperature scale to
 * method lines when units change. A failed line comes back unchanged as LineChange::Unusable and
 * is collected in the optional report.
 */
#include "kitchen/arithmetic.h"

#include <array>
#include <cmath>
#include <numeric>

#include "data/asciichars.h"
#include "data/codec.h"

namespace pottiva::kitchen {
namespace {

// Past this no kitchen measures anything: a value is left as written.
constexpr double kLargest = 1e9;

// Writes a non-negative value as a whole number and a reduced fraction in eighths or thirds. For
// 1.3 the nearest eighth is 2/8 (off 0.05) and the nearest third 1/3 (off 0.033), giving "1 1/3";
// for 2.97 both round up to a whole, the third is not strictly nearer, 8/8 carries and the result
// is "3".
std::string Fraction(double v)
{
    double wholePart = std::floor(v);
    const double f = v - wholePart;
    // The nearest eighth and the nearest third; a third wins only when it
    // is plainly nearer, so that 0.5 stays "1/2".
    const int eighths = static_cast<int>(std::lround(f * 8));
    const int thirds = static_cast<int>(std::lround(f * 3));
    // The 1e-9 margin makes a tie go to the eighths, so 0.5, where thirds give 2/3, stays 4/8 and
    // reduces to 1/2.
    const bool third = std::fabs(f - thirds / 3.0) + 1e-9 < std::fabs(f - eighths / 8.0);
    int num = third ? thirds : eighths;
    int den = third ? 3 : 8;
    // A fraction rounded up to a whole carries into the whole part, so 0.97 gives "1" and not "0
    // 8/8".
    if (num == den) {
        wholePart += 1;
        num = 0;
    }
    if (num != 0) {
        const int g = std::gcd(num, den);
        num /= g;
        den /= g;
    }
    // Whatever is there is never shown as nothing: an eighth is the least
    // a cook measures.
    if (wholePart == 0 && num == 0 && v > 0) {
        num = 1;
        den = 8;
    }
    std::string out;
    const auto whole = static_cast<long long>(wholePart);
    // The whole number is written when positive, or alone when there is no fraction, so 0 reads
    // "0" while 0.5 reads "1/2" without a leading "0".
    if (whole > 0 || num == 0)
        out = std::to_string(whole);
    if (num != 0) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(num) + '/' + std::to_string(den);
    }
    return out;
}

// Writes a value with at most one decimal, or as a whole number from 10 up. A value that would
// round to 0 at one decimal tries two, then three: 0.04 with ',' skips scale 10 (n=0), gets n=4 at
// scale 100, pads "4" to "04" and gives "0,04".
std::string Decimal(double v, char mark)
{
    // llround rounds halves away from zero, so 12.5 shows as "13".
    if (v >= 10)
        return std::to_string(std::llround(v));
    for (long long scale : {10LL, 100LL, 1000LL}) {
        const long long n = std::llround(v * static_cast<double>(scale));
        // Only the coarsest scale that shows something nonzero is used; at 1000 even a zero is
        // accepted and gives "0".
        if (n == 0 && v > 0 && scale < 1000)
            continue;
        std::string digits = std::to_string(n % scale);
        digits.insert(0, static_cast<std::size_t>(scale == 10 ? 1 : scale == 100 ? 2 : 3) - digits.size(), '0');
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        std::string out = std::to_string(n / scale);
        if (!digits.empty())
            out += mark + digits;
        return out;
    }
    return "0";
}

}  // namespace

// The mark a quantity is written with: the one the text already used, else a comma for dl, cl and
// hg and a point for any other unit or none.
char DecimalMarkFor(const Unit* unit, char given)
{
    if (given != '\0')
        return given;
    if (unit != nullptr && (unit->id == "dl" || unit->id == "cl" || unit->id == "hg"))
        return ',';
    return '.';
}

namespace {

// Unit words written out, in both numbers, so that "1 cup" scaled by two
// reads "2 cups" and "2 cups" halved reads "1 cup".
struct WordPair {
    std::string_view one;
    std::string_view many;
};
// Lookup is by either form, so the table turns a word both ways; a word not listed, such as the
// abbreviation "tbsp", passes through unchanged. Entries are Windows-1252 bytes, which is why
// UTF-8 words are converted before comparing.
constexpr std::array kWordPairs = {
    WordPair{"cup", "cups"},          WordPair{"teaspoon", "teaspoons"}, WordPair{"tablespoon", "tablespoons"},
    WordPair{"pound", "pounds"},      WordPair{"ounce", "ounces"},       WordPair{"pint", "pints"},
    WordPair{"quart", "quarts"},      WordPair{"gallon", "gallons"},     WordPair{"pinch", "pinches"},
    WordPair{"dash", "dashes"},       WordPair{"drop", "drops"},         WordPair{"clove", "cloves"},
    WordPair{"can", "cans"},          WordPair{"tin", "tins"},           WordPair{"package", "packages"},
    WordPair{"packet", "packets"},    WordPair{"carton", "cartons"},     WordPair{"stick", "sticks"},
    WordPair{"slice", "slices"},      WordPair{"bunch", "bunches"},      WordPair{"piece", "pieces"},
    WordPair{"liter", "liters"},      WordPair{"litre", "litres"},       WordPair{"gram", "grams"},
    WordPair{"kilo", "kilos"},        WordPair{"burk", "burkar"},        WordPair{"nypa", "nypor"},
    WordPair{"matsked", "matskedar"}, WordPair{"tesked", "teskedar"},    WordPair{"f\xF6rpackning", "f\xF6rpackningar"},
};

}  // namespace

// Whether a written quantity takes a plural unit word: a range ("2-3") always does; "1", anything
// starting with "0" ("0.5", "0,75") and a bare fraction ("3/4") take the singular; a whole number
// with a fraction ("1 1/2") and any other number take the plural.
bool Plural(std::string_view written)
{
    if (written.find('-') != std::string_view::npos)
        return true;
    return written != "1" && !written.starts_with('0')
           && !(written.find('/') != std::string_view::npos && written.find(' ') == std::string_view::npos);
}

// Gives the unit word as written, switched to singular or plural when it is a listed word. A
// trailing dot is set aside and put back ("Cups." singular gives "Cup."), matching ignores case,
// and only an initial ASCII capital is restored, so "CUPS" singular becomes "Cup". A UTF-8 word
// that does not convert to Windows-1252 is returned unchanged.
std::string UnitWordFor(std::string_view written, bool plural, TextEncoding encoding)
{
    std::string_view word = written;
    std::string_view dot;
    if (word.ends_with('.')) {
        word.remove_suffix(1);
        dot = ".";
    }
    std::string lower;
    if (encoding == TextEncoding::Utf8) {
        auto cp = Utf8ToCp1252(word);
        if (!cp)
            return std::string(written);
        lower = LowerCp1252(*cp);
    } else {
        lower = LowerCp1252(word);
    }
    for (const auto& p : kWordPairs) {
        if (lower != p.one && lower != p.many)
            continue;
        std::string out(plural ? p.many : p.one);
        // The table holds Windows-1252 bytes, so the chosen form goes back to UTF-8 before it
        // joins a UTF-8 line.
        if (encoding == TextEncoding::Utf8)
            out = Cp1252ToUtf8(out);
        if (!word.empty() && word[0] >= 'A' && word[0] <= 'Z')
            out[0] = static_cast<char>(out[0] - 'a' + 'A');
        return out + std::string(dot);
    }
    return std::string(written);
}

namespace {

// A value FormatQuantity will write: finite, not negative and at most kLargest; anything else
// makes formatting return empty, which callers report as Unusable.
bool Computable(double v)
{
    return std::isfinite(v) && v >= 0 && v <= kLargest;
}

// Multiplies a line's quantity by factor and splices the result in. The written decimal mark is
// kept; without one defaultMark is used, and when that is '\0' too, the unit's default from
// DecimalMarkFor. "2 cups flour" halved formats to "1", so Plural turns the unit word to "cup". No
// amount gives None; a factor that is not positive and finite, an unusable amount or a result past
// kLargest gives the line unchanged as Unusable.
LineResult Scale(std::string_view line, double factor, TextEncoding encoding, char defaultMark)
{
    const Amount a = ReadAmount(line, encoding);
    if (!a.has())
        return {std::string(line), LineChange::None};
    if (!a.usable || !std::isfinite(factor) || factor <= 0)
        return {std::string(line), LineChange::Unusable};
    const Quantity q{a.quantity->low * factor, a.quantity->high * factor};
    const char mark = a.decimalMark != '\0' ? a.decimalMark : defaultMark;
    const std::string text = FormatQuantity(q, a.unit, DecimalMarkFor(a.unit, mark));
    if (text.empty())
        return {std::string(line), LineChange::Unusable};
    // The pieces rely on begin <= end <= unitBegin <= unitEnd: leading blanks, the new quantity,
    // the blanks before the unit, the unit word, then the rest. Without a unit, unitBegin ==
    // unitEnd == end, so both middle pieces are empty.
    std::string out(line.substr(0, a.begin));
    out += text;
    out += line.substr(a.end, a.unitBegin - a.end);
    out += UnitWordFor(line.substr(a.unitBegin, a.unitEnd - a.unitBegin), Plural(text), encoding);
    out += line.substr(a.unitEnd);
    return {std::move(out), LineChange::Changed};
}

// A converted amount: rounded as a cook rounds what they weigh or measure
// by the metric scale (to 5 from twenty up, to a half below ten), as
// fractions in US measures.
struct Target {
    const Unit* unit;
    double divisor;  // the target unit's base
};

// From 20 up to the nearest 5, from 10 to a whole number, below that to a half: 237 gives 235,
// 14.6 gives 15, 4.3 gives 4.5.
double RoundMetric(double v)
{
    if (v >= 20)
        return std::round(v / 5) * 5;
    if (v >= 10)
        return std::round(v);
    return std::round(v * 2) / 2;
}

// Litres or kilograms from 1000 base units up, else millilitres or grams; divisor turns the base
// amount into the chosen unit.
Target MetricFor(Dimension d, double baseAmount)
{
    if (d == Dimension::Volume)
        return baseAmount >= 1000 ? Target{FindUnit("l"), 1000} : Target{FindUnit("ml"), 1};
    return baseAmount >= 1000 ? Target{FindUnit("kg"), 1000} : Target{FindUnit("g"), 1};
}

// Picks the US unit by size in millilitres: under 14 teaspoons, under 59 tablespoons, under 1890
// cups, else quarts; a mass under 450 g goes to ounces, else pounds. 300 ml falls in the cup band
// and is divided by the cup's base.
Target UsFor(Dimension d, double baseAmount)
{
    if (d == Dimension::Volume) {
        const char* id = baseAmount < 14 ? "tsp" : baseAmount < 59 ? "tbsp" : baseAmount < 1890 ? "cup" : "quart";
        const Unit* u = FindUnit(id);
        return {u, u->base};
    }
    const Unit* u = FindUnit(baseAmount < 450 ? "oz" : "lb");
    return {u, u->base};
}

std::string Degrees(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? "\xC2\xB0" : "\xB0";
}

}  // namespace

// An empty string means the value cannot be written; every caller checks for it.
std::string FormatQuantity(double value, const Unit* unit, char decimalMark)
{
    if (!Computable(value))
        return {};
    if (unit == nullptr || unit->fractions)
        return Fraction(value);
    return Decimal(value, decimalMark == '\0' ? '.' : decimalMark);
}

// Formats a quantity or range; when both ends format alike, as 1 and 1.05 do with fractions ("1"),
// the range collapses to one value. An empty end empties the whole result.
std::string FormatQuantity(const Quantity& q, const Unit* unit, char decimalMark)
{
    std::string low = FormatQuantity(q.low, unit, decimalMark);
    if (low.empty())
        return {};
    if (!q.range())
        return low;
    std::string high = FormatQuantity(q.high, unit, decimalMark);
    if (high.empty())
        return {};
    if (high == low)
        return low;
    return low + '-' + high;
}

LineResult ScaleLine(std::string_view line, double factor, TextEncoding encoding)
{
    return Scale(line, factor, encoding, '\0');
}

// Writes a line's volume or mass in the target system's units. No amount, no unit, a counted unit,
// a unit already in the target system or in none, or milligrams give None. The new amount and the
// target unit's singular or plural word replace everything from the quantity to the end of the old
// unit word, joined by one blank.
LineResult ConvertLine(std::string_view line, MeasureSystem target, const GramsPerMl& density, TextEncoding encoding)
{
    const Amount a = ReadAmount(line, encoding);
    if (!a.has() || a.unit == nullptr || a.unit->dimension == Dimension::Count || target == MeasureSystem::Neutral)
        return {std::string(line), LineChange::None};
    const Unit* from = a.unit;
    if (from->system == target || from->system == MeasureSystem::Neutral || from->id == "mg")
        return {std::string(line), LineChange::None};
    if (!a.usable)
        return {std::string(line), LineChange::Unusable};

    Quantity q = *a.quantity;
    Target to{};
    bool metricRounding = false;
    // Swedish spoons map straight onto US spoons with divisor 1: msk to tablespoons, tsk to
    // teaspoons, and krm to teaspoons at a fifth, so 5 krm reads as 1 in teaspoons.
    if (target == MeasureSystem::Us && (from->id == "tsk" || from->id == "msk" || from->id == "krm")) {
        // The Swedish spoons hold what the US spoons hold, within a few
        // per cent: a cook takes the same spoon.
        if (from->id == "krm")
            q = {q.low / 5, q.high / 5};
        const Unit* u = FindUnit(from->id == "msk" ? "tbsp" : "tsp");
        to = {u, 1};
    } else {
        Dimension dim = from->dimension;
        // From here q is in base units, millilitres or grams, until the divisor is applied below.
        q = {q.low * from->base, q.high * from->base};
        // A baker weighs flour and sugar: a cup of a food whose weight per
        // millilitre is known shows in grams. Spoons stay spoons' worth of
        // millilitres, as nobody weighs a teaspoon.
        if (target == MeasureSystem::Metric && dim == Dimension::Volume && density && from->base > 20) {
            if (auto d = density(IngredientName(line, encoding)); d && *d > 0 && std::isfinite(*d)) {
                q = {q.low * *d, q.high * *d};
                dim = Dimension::Mass;
            }
        }
        if (target == MeasureSystem::Metric) {
            // The unit is chosen by the range's high end so both ends share one: 800-1200 ml
            // becomes 0.8-1.2 litres. Metric rounding applies only to ml and g (divisor 1); litres
            // and kilograms keep Decimal's one decimal.
            to = MetricFor(dim, q.high);
            metricRounding = to.divisor == 1;
        } else {
            to = UsFor(dim, q.high);
        }
    }
    q = {q.low / to.divisor, q.high / to.divisor};
    if (metricRounding)
        q = {RoundMetric(q.low), RoundMetric(q.high)};
    // The written decimal mark survives conversion; a line without one gets the target unit's
    // default.
    const std::string amount = FormatQuantity(q, to.unit, DecimalMarkFor(to.unit, a.decimalMark));
    if (amount.empty())
        return {std::string(line), LineChange::Unusable};
    std::string unitWord(Plural(amount) ? to.unit->plural : to.unit->singular);
    std::string out(line.substr(0, a.begin));
    out += amount;
    out += ' ';
    out += unitWord;
    // The blanks after the old unit stay, so the ingredient keeps its column.
    out += line.substr(a.unitEnd);
    return {std::move(out), LineChange::Changed};
}

// Adds the other temperature scale after each temperature: "bake at 350 °F" becomes "bake at 350
// °F (175 °C)", since (350-32)*5/9 is about 176.7, rounded to the nearest 5. A number counts as a
// temperature through a degree sign or word followed by a scale, a capital F or C alone, or
// "grad"/"grader" (always Celsius). Other bytes are copied as they are; Neutral returns the line
// unchanged.
std::string WithOtherTemperatures(std::string_view line, MeasureSystem target, TextEncoding encoding)
{
    if (target == MeasureSystem::Neutral)
        return std::string(line);
    const bool wantCelsius = target == MeasureSystem::Metric;
    const std::string degree = Degrees(encoding);
    auto isWordChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || static_cast<unsigned char>(c) >= 0x80;
    };
    // Reads at most five digits; a longer run fails, so a number such as 123456 is never read as a
    // temperature.
    auto readInt = [&](std::size_t& i, long& value) {
        const std::size_t from = i;
        value = 0;
        while (i < line.size() && IsDigit(line[i]) && i - from < 5)
            value = value * 10 + (line[i++] - '0');
        return i > from && !(i < line.size() && IsDigit(line[i]));
    };
    // The scale after a number, from `i`: 'F', 'C' or '\0', and where it ends.
    auto readScale = [&](std::size_t i, std::size_t& end, bool& sign) -> char {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        sign = false;
        std::string_view rest = line.substr(i);
        for (std::string_view mark : {std::string_view("\xC2\xB0"), std::string_view("\xC2\xBA"),
                                      std::string_view("\xB0"), std::string_view("\xBA")}) {
            // A mark counts only in its own encoding's form: two bytes in UTF-8, one byte in
            // Windows-1252.
            if (rest.starts_with(mark) && (mark.size() == 2) == (encoding == TextEncoding::Utf8)) {
                i += mark.size();
                sign = true;
                break;
            }
        }
        bool word = false;
        if (!sign) {
            std::size_t j = i;
            while (j < line.size() && ((line[j] >= 'a' && line[j] <= 'z') || (line[j] >= 'A' && line[j] <= 'Z')))
                ++j;
            const std::string w = LowerCp1252(line.substr(i, j - i));
            if (w == "degrees" || w == "degree" || w == "deg" || w == "grader" || w == "grad") {
                word = true;
                sign = true;
                i = j;
                // A standalone C after "grad" or "grader" ("200 grader C") is taken into the
                // temperature's text, so the added scale lands after it.
                if (w.starts_with("grad")) {
                    end = i;
                    std::size_t k = i;
                    while (k < line.size() && IsBlank(line[k]))
                        ++k;
                    if (k < line.size() && (line[k] == 'C' || line[k] == 'c')
                        && !(k + 1 < line.size() && isWordChar(line[k + 1])))
                        end = k + 1;
                    return 'C';
                }
            }
        }
        std::size_t j = i;
        while (j < line.size() && IsBlank(line[j]))
            ++j;
        std::size_t k = j;
        while (k < line.size() && ((line[k] >= 'a' && line[k] <= 'z') || (line[k] >= 'A' && line[k] <= 'Z')))
            ++k;
        const std::string_view raw = line.substr(j, k - j);
        const std::string w = LowerCp1252(raw);
        char scale = '\0';
        if (w == "f" || w == "fahrenheit")
            scale = 'F';
        else if (w == "c" || w == "celsius")
            scale = 'C';
        // A scale letter counts after a degree sign or word, or alone as a capital: "350F" and
        // "350 °f" qualify, "350 f" does not. A bare degree sign without a scale gives '\0'.
        if (scale != '\0' && (sign || raw == "F" || raw == "C")) {
            end = k;
            return scale;
        }
        // A degree word with no scale after it returns '?', leaving the choice to the caller.
        if (word) {
            end = i;
            return '?';
        }
        return '\0';
    };

    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
        // A number starts only at a digit not inside a word or another number and not after '.',
        // ',' or '/', so the 4 of "3/4" or the 5 of "1.5" is never taken for a temperature.
        const bool starts = IsDigit(line[i]) && (i == 0 || !isWordChar(line[i - 1]))
                            && !(i > 0 && (line[i - 1] == '.' || line[i - 1] == ',' || line[i - 1] == '/'));
        if (!starts) {
            out += line[i++];
            continue;
        }
        std::size_t j = i;
        long low = 0;
        long high = 0;
        if (!readInt(j, low)) {
            while (j < line.size() && IsDigit(line[j]))
                ++j;
            out += line.substr(i, j - i);
            i = j;
            continue;
        }
        high = low;
        std::size_t afterRange = j;
        {
            std::size_t k = j;
            while (k < line.size() && IsBlank(line[k]))
                ++k;
            bool dash = false;
            // A range may use '-' or an en dash in the line's encoding; the second number counts
            // only when not below the first, so "350-325" is read as 350 alone.
            if (k < line.size() && (line[k] == '-' || (encoding == TextEncoding::Cp1252 && line[k] == '\x96'))) {
                ++k;
                dash = true;
            } else if (encoding == TextEncoding::Utf8 && line.substr(k).starts_with("\xE2\x80\x93")) {
                k += 3;
                dash = true;
            }
            while (dash && k < line.size() && IsBlank(line[k]))
                ++k;
            long h = 0;
            if (dash && k < line.size() && IsDigit(line[k]) && readInt(k, h) && h >= low) {
                high = h;
                afterRange = k;
            }
        }
        std::size_t end = afterRange;
        bool sign = false;
        char scale = readScale(afterRange, end, sign);
        if (scale == '?')
            scale = low >= 250 ? 'F' : '\0';  // "bake at 350 degrees" is Fahrenheit
        if (scale != '\0' && !sign && low < 90)
            scale = '\0';  // "2 C" is two cups
        if (scale == '\0') {
            out += line.substr(i, afterRange - i);
            i = afterRange;
            continue;
        }
        // The whole temperature, scale included, is copied first; one already in the wanted scale
        // is left as it is.
        out += line.substr(i, end - i);
        i = end;
        const bool convert = wantCelsius ? scale == 'F' : scale == 'C';
        if (!convert)
            continue;
        // Already given in both scales ("350 °F (175 °C)", "350F/175C").
        {
            // Skips blanks, '(' and '/' to see whether the other scale already follows ("350°F
            // (175°C)", "350F/175C"); then nothing is added.
            std::size_t k = i;
            while (k < line.size() && (IsBlank(line[k]) || line[k] == '(' || line[k] == '/'))
                ++k;
            long other = 0;
            std::size_t m = k;
            if (k < line.size() && IsDigit(line[k]) && readInt(m, other)) {
                std::size_t e = m;
                bool s = false;
                const char sc = readScale(m, e, s);
                if (sc != '\0' && sc != scale)
                    continue;
            }
        }
        auto convertOne = [&](long t) {
            // 180 °C gives 180*9/5+32 = 356, and 356/5 = 71.2 rounds to 71, so " (355 °F)".
            const double v = wantCelsius ? (t - 32) * 5.0 / 9.0 : t * 9.0 / 5.0 + 32;
            return std::to_string(std::lround(v / 5) * 5);
        };
        out += " (" + convertOne(low);
        if (high != low)
            out += '-' + convertOne(high);
        out += ' ' + degree + (wantCelsius ? "C)" : "F)");
    }
    return out;
}

// The low end of the servings amount, so "4-6" gives 4; none when missing, unusable, zero or past
// kLargest.
std::optional<double> ServingsNumber(std::string_view servings)
{
    const Amount a = ReadAmount(servings);
    if (!a.has() || !a.usable || !Computable(a.quantity->low) || a.quantity->low <= 0)
        return std::nullopt;
    return a.quantity->low;
}

// Scaling runs before conversion, so conversion reads the already formatted scaled text. A line
// whose scaling fails is not converted, and the report gets the original line, not the returned
// one.
std::vector<std::string> RewriteLines(const std::vector<std::string>& lines, const LineRewrite& how,
                                      RewriteReport* report, TextEncoding encoding)
{
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const auto& line : lines) {
        std::string text = line;
        bool unusable = false;
        // A factor of exactly 1 leaves the text as typed instead of reformatting it.
        if (how.factor != 1) {
            LineResult s = Scale(text, how.factor, encoding, how.decimalMark);
            unusable = s.change == LineChange::Unusable;
            text = std::move(s.text);
        }
        if (how.units && !unusable) {
            LineResult c = ConvertLine(text, *how.units, how.density, encoding);
            unusable = c.change == LineChange::Unusable;
            text = std::move(c.text);
        }
        if (unusable && report != nullptr)
            report->unusable.push_back(line);
        out.push_back(std::move(text));
    }
    return out;
}

// Lines are read in order and the first that gives a clue decides: a written mark, else a metric
// fraction unit or one of dl, hg, st, forp, burk and nypa, meaning ','. '\0' when no line decides,
// leaving each unit's default.
char DecimalMarkOf(const std::vector<std::string>& lines)
{
    for (const auto& line : lines) {
        const Amount a = ReadAmount(line);
        if (!a.has())
            continue;
        if (a.decimalMark != '\0')
            return a.decimalMark;
        if (a.unit != nullptr && a.unit->system == MeasureSystem::Metric && a.unit->fractions)
            return ',';  // krm, tsk, msk: a Swedish recipe
        if (a.unit != nullptr
            && (a.unit->id == "dl" || a.unit->id == "hg" || a.unit->id == "st" || a.unit->id == "forp"
                || a.unit->id == "burk" || a.unit->id == "nypa"))
            return ',';
    }
    return '\0';
}

// The factor that makes the recipe serve `serves`: 6 from servings "4" gives 1.5. None when the
// servings text has no usable number or serves is not positive and finite.
std::optional<double> FactorFor(const Recipe& recipe, double serves)
{
    const auto n = ServingsNumber(recipe.servings);
    if (!n || !Computable(serves) || serves <= 0)
        return std::nullopt;
    return serves / *n;
}

// Returns a rewritten copy and leaves recipe as it was. The mark from DecimalMarkOf is the default
// for ingredient lines that write none, so scaled lines follow the recipe's own style.
Recipe RewriteRecipe(const Recipe& recipe, const RecipeRewrite& how, RewriteReport* report)
{
    Recipe shown = recipe;
    LineRewrite lines{how.factor, how.units, how.density, DecimalMarkOf(recipe.ingredients)};
    shown.ingredients = RewriteLines(recipe.ingredients, lines, report);
    // Servings are scaled only when they hold a number, and kept as typed if scaling them fails.
    if (how.factor != 1 && ServingsNumber(recipe.servings)) {
        LineResult s = ScaleLine(recipe.servings, how.factor);
        if (s.change == LineChange::Changed)
            shown.servings = std::move(s.text);
    }
    // Temperatures gain the other scale only when a unit system is asked for; scaling alone leaves
    // the method untouched.
    if (how.units) {
        for (auto& line : shown.method)
            line = WithOtherTemperatures(line, *how.units);
    }
    return shown;
}

}  // namespace pottiva::kitchen
