#pragma once

// The calorie calculator: a meal of ingredients from the nutrition table with
// amounts in grams, and the ten totals of its values.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/leadingnumber.h"
#include "data/result.h"
#include "data/textfile.h"
#include "nutrition/nutritiontable.h"

namespace pottiva {

// The totals panel, in the order of a record's values: the row labels, the
// unit each total is shown with, and what a total shows before anything is
// counted ("0 ", "0 g ", "0 mg ").
inline constexpr std::array<std::string_view, kNutritionValueCount> kTotalLabels = {
    "Energy (kJ)",     "kcal:",    "water:", "protein:",    "fat:",
    "carbonhydrates:", "kalcium:", "iron:",  "vitamine A:", "vitamine C:",
};
inline constexpr std::array<std::string_view, kNutritionValueCount> kTotalSuffixes = {
    " ", " ", " g ", " g ", " g ", " g ", " mg ", " mg ", " mg ", " mg ",
};

// The totals are whole numbers held in 64 bits: a big meal passes 32,767 kJ
// easily, and it is counted and shown as it is, never wrapped round.
using MealTotals = std::array<long long, kNutritionValueCount>;

// A total as its display shows it: the number and its unit suffix.
std::string TotalText(std::size_t valueIndex, long long total);
// The display of a total before anything is counted.
std::string EmptyTotalText(std::size_t valueIndex);
// The ten displays of a set of totals.
std::array<std::string, kNutritionValueCount> TotalTexts(const MealTotals& totals);

// ---- The amount box ----

// A key typed in the amount box that is refused: the Windows-1252 codes from
// "A" to "ö" (65 to 246), letters and everything between them. Digits, space,
// punctuation below "A" and the codes from 247 up pass.
constexpr bool IsRefusedAmountKey(unsigned char code)
{
    return code >= 65 && code <= 246;
}
// The same rule for typed (or pasted) text as a window receives it, in UTF-8:
// refused when any character is. A character that Windows-1252 cannot hold
// is no digit either: refused.
bool IsRefusedAmountText(std::string_view utf8);

// What a refused key brings up (OK button only), and the box's size.
inline constexpr std::string_view kDigitsOnlyMessage = "Endast siffror, tack!";
inline constexpr std::string_view kDigitsOnlyTitle = "Fel";
inline constexpr int kAmountMaxLength = 4;

// An amount as typed, in grams: digits with at most one full stop, blanks
// around them allowed. Anything else (the key rule lets "." or "1,5" or "-"
// through) is Refused with a message that names the text.
Result<Decimal> ParseAmount(std::string_view cp1252Text);

// ---- The meal ----

struct MealEntry {
    std::string name;  // Windows-1252, a name of the table
    std::string amount;  // as typed
    bool operator==(const MealEntry&) const = default;
};

// The meal's two lists: entry k is the name and the amount at position k.
class Meal {
public:
    const std::vector<MealEntry>& entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    // Appends an entry; an amount that is not a number is refused and
    // nothing is added. The same name may be added again: each entry counts.
    Result<void> add(std::string name, std::string amount);
    // Removes entry `index`; a position past the end removes nothing.
    void remove(std::size_t index);
    void clear() { m_entries.clear(); }

private:
    std::vector<MealEntry> m_entries;
};

// One entry's share of a value: grams ÷ 100 × value per 100 g, rounded to a
// whole number on its own with halves to the even neighbour (150 g × 2 gives
// 3, 10 g × 3.5 gives 0, 50 g × 1 gives 0, 150 g × 1 gives 2). Worked out
// exactly; a share past the 64-bit range stands at its largest value.
long long Contribution(const Decimal& grams, const Decimal& per100g);

struct MealCount {
    MealTotals totals{};
    // Entries whose name the table no longer has, by position; they add
    // nothing to the totals.
    std::vector<std::size_t> missing;
};

// The totals of a meal, each entry's contributions added in list order.
// An amount that is not a number is Refused (a meal built with Meal::add has
// none).
Result<MealCount> CountMeal(const NutritionTable& table, const std::vector<MealEntry>& entries);
// The same with "index.txt" read afresh from the program folder, as the
// calculator does after every change to the meal.
Result<MealCount> CountMeal(const fs::path& folder, const std::vector<MealEntry>& entries);

// The message for entries of the meal that the table no longer has, naming
// each once; empty when none is missing. UTF-8.
std::string MissingEntriesMessage(const std::vector<MealEntry>& entries, const std::vector<std::size_t>& missing);

}  // namespace pottiva
