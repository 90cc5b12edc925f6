/*
 * Counts a meal's nutrition totals from the nutrition table with exact decimal arithmetic. Each
 * MealEntry keeps its amount as code-page text, and ParseAmount parses it again on every count.
 * For each entry found in the table, Contribution scales every per-100-gram value by the grams in
 * 128-bit arithmetic, rounding half to even. AddCapped sums the shares into long long totals that
 * stop at the largest value instead of overflowing. Entries the table lacks are kept by index in
 * MealCount::missing, and MissingEntriesMessage turns them into one sentence.
 */
#include "nutrition/calculator.h"

#include <algorithm>
#include <limits>

#include "data/codec.h"

namespace pottiva {

namespace {

// Two 18-digit numbers multiply to 36 digits, and the divisor reaches 10^38:
// both fit 128 bits.
__extension__ typedef unsigned __int128 Wide;

constexpr long long kLargest = std::numeric_limits<long long>::max();

Wide PowerOfTen(int exponent)
{
    Wide p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

long long AddCapped(long long total, long long share)
{
    // Checked before adding, so the sum cannot overflow: with total at the largest value minus 5
    // and a share of 10, the result is the largest value.
    return share > kLargest - total ? kLargest : total + share;
}

}  // namespace

std::string TotalText(std::size_t valueIndex, long long total)
{
    // at() throws for an index past the suffix table.
    return std::to_string(total) + std::string(kTotalSuffixes.at(valueIndex));
}

std::string EmptyTotalText(std::size_t valueIndex)
{
    return TotalText(valueIndex, 0);
}

std::array<std::string, kNutritionValueCount> TotalTexts(const MealTotals& totals)
{
    std::array<std::string, kNutritionValueCount> texts;
    for (std::size_t i = 0; i < kNutritionValueCount; ++i)
        texts[i] = TotalText(i, totals[i]);
    return texts;
}

bool IsRefusedAmountText(std::string_view utf8)
{
    auto codes = Utf8ToCp1252(utf8);
    // Text that cannot be converted to the code page counts as refused.
    if (!codes)
        return true;
    return std::any_of(codes->begin(), codes->end(),
                       [](char c) { return IsRefusedAmountKey(static_cast<unsigned char>(c)); });
}

Result<Decimal> ParseAmount(std::string_view cp1252Text)
{
    if (!IsPlainNumber(cp1252Text))
        return Refused("\"" + Cp1252ToUtf8(cp1252Text)
                       + "\" is not an amount in grams. Type digits, with a full stop before any decimals "
                         "(for example 150 or 12.5).");
    const Decimal grams = LeadingNumber(cp1252Text);
    // A whole number equal to kDecimalMaxUnits is refused as too large to count.
    if (grams.units == kDecimalMaxUnits && grams.places == 0)
        return Refused("\"" + Cp1252ToUtf8(cp1252Text) + "\" grams is more than can be counted.");
    return grams;
}

Result<void> Meal::add(std::string name, std::string amount)
{
    // The parsed value is only a check; the meal keeps the text, which CountMeal parses again.
    if (auto grams = ParseAmount(amount); !grams)
        return grams.error();
    m_entries.push_back({std::move(name), std::move(amount)});
    return {};
}

void Meal::remove(std::size_t index)
{
    // An index past the end is ignored.
    if (index < m_entries.size())
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

long long Contribution(const Decimal& grams, const Decimal& per100g)
{
    // Example: 150 grams (units 150, places 0) times 12.5 per 100 grams (units 125, places 1)
    // gives 18750. The +2 in the divisor divides by 100, for 10^3 = 1000, so whole is 18 with rest
    // 750.
    const Wide product = static_cast<Wide>(grams.units) * per100g.units;
    const Wide divisor = PowerOfTen(grams.places + per100g.places + 2);
    Wide whole = product / divisor;
    const Wide rest = product % divisor;
    // rest < divisor, so divisor - rest cannot wrap.
    if (rest > divisor - rest || (rest == divisor - rest && whole % 2 == 1))
        ++whole;
    return whole > static_cast<Wide>(kLargest) ? kLargest : static_cast<long long>(whole);
}

Result<MealCount> CountMeal(const NutritionTable& table, const std::vector<MealEntry>& entries)
{
    MealCount count;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        auto grams = ParseAmount(entries[k].amount);
        // A bad amount fails the whole count, not just its own entry.
        if (!grams)
            return grams.error();
        const NutritionRecord* record = FindNutritionRecord(table, entries[k].name);
        if (record == nullptr) {
            // Kept by index, so the same name added twice is listed twice here.
            count.missing.push_back(k);
            continue;
        }
        for (std::size_t v = 0; v < kNutritionValueCount; ++v)
            count.totals[v] = AddCapped(count.totals[v], Contribution(*grams, record->number(v)));
    }
    return count;
}

Result<MealCount> CountMeal(const fs::path& folder, const std::vector<MealEntry>& entries)
{
    auto table = ReadNutritionTable(folder);
    if (!table)
        return table.error();
    return CountMeal(*table, entries);
}

std::string MissingEntriesMessage(const std::vector<MealEntry>& entries, const std::vector<std::size_t>& missing)
{
    std::vector<std::string> names;
    for (std::size_t k : missing) {
        // A name that repeats is mentioned once, and indices past the entries are skipped.
        if (k < entries.size() && std::find(names.begin(), names.end(), entries[k].name) == names.end())
            names.push_back(entries[k].name);
    }
    if (names.empty())
        return {};
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Joins as "a", "a and b", or "a, b and c".
        if (i > 0)
            list += i + 1 == names.size() ? " and " : ", ";
        list += "\"" + Cp1252ToUtf8(names[i]) + "\"";
    }
    const bool one = names.size() == 1;
    return list + (one ? " is" : " are") + " no longer in the nutrition table \"" + std::string(kNutritionFile)
           + "\" and " + (one ? "is" : "are") + " not counted in the totals.";
}

}  // namespace pottiva
