// The nutrition table's two commands, on the logic the index window and the
// calorie calculator use.

#include <iostream>

#include "cli/command.h"
#include "data/codec.h"
#include "nutrition/calculator.h"
#include "nutrition/nutritiontable.h"

namespace pottiva::cli {
namespace {

int FindNutrition(const Context& c, const std::string& prefix)
{
    auto text = Arg(prefix);
    if (!text)
        return c.fail(text.error());
    if (text->empty())
        return c.usage("PREFIX must not be empty.");
    auto table = ReadNutritionTable(c.folder);
    if (!table)
        return c.fail(table.error());
    const auto row = FindIngredient(*table, *text);
    if (!row)
        return c.fail(NotFound(std::string(kIngredientNotFound) + ": no name in \"" + std::string(kNutritionFile)
                               + "\" starts with \"" + Cp1252ToUtf8(FindKey(*text)) + "\"."));
    const NutritionRecord& record = (*table)[*row];
    c.line(record.name);
    for (const auto& v : record.values)
        c.line(v);
    return kOk;
}

int CountKcal(const Context& c, const std::vector<std::string>& args)
{
    std::vector<MealEntry> meal;
    for (const auto& a : args) {
        const auto eq = a.rfind('=');
        if (eq == std::string::npos)
            return c.usage("\"" + a + "\" is not NAME=GRAMS.");
        auto name = Arg(a.substr(0, eq));
        if (!name)
            return c.fail(name.error());
        auto amount = Arg(a.substr(eq + 1));
        if (!amount)
            return c.fail(amount.error());
        if (auto grams = ParseAmount(*amount); !grams)
            return c.fail(grams.error());
        meal.push_back({*name, *amount});
    }
    auto count = CountMeal(c.folder, meal);
    if (!count)
        return c.fail(count.error());
    if (!count->missing.empty()) {
        std::string names;
        for (std::size_t k : count->missing)
            names += (names.empty() ? "\"" : ", \"") + Cp1252ToUtf8(meal[k].name) + "\"";
        return c.fail(NotFound("Not in the nutrition table \"" + std::string(kNutritionFile) + "\": " + names + "."));
    }
    const auto texts = TotalTexts(count->totals);
    for (std::size_t i = 0; i < texts.size(); ++i)
        c.out << kTotalLabels[i] << '\t' << texts[i] << '\n';
    return kOk;
}

}  // namespace

void RegisterNutritionCommands(CommandTable& table)
{
    table.add("Nutrition (\"index.txt\", values per 100 g)",
              {
                  {"nutrition", "PREFIX",
                   "the first food whose name starts with PREFIX (first letter made a capital, the rest small): its "
                   "name and ten values",
                   1, 1, [](const Context& c, const auto& a) { return FindNutrition(c, a[0]); }},
                  {"kcal", "NAME=GRAMS...",
                   "the ten totals of a meal, \"label<TAB>total unit\" per line; exit 1 for a name not in the table, 2 "
                   "for an amount that is not a number",
                   1, kAnyNumber, [](const Context& c, const auto& a) { return CountKcal(c, a); }},
              });
}

}  // namespace pottiva::cli
