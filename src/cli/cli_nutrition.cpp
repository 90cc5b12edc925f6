// The nutrition table's two commands, on the logic the index window and the
// calorie calculator use.

#include <cstdio>
#include <iostream>

#include "cli/command.h"
#include "data/codec.h"
#include "nutrition/calculator.h"
#include "nutrition/nutritiontable.h"
#include "nutrition/recipenutrition.h"

namespace pottiva::cli {
namespace {

// Finds the first table row whose name starts with the prefix, then prints the name and every
// value of that row, each on its own line.
int FindNutrition(const Context& c, const std::string& prefix)
{
    auto text = Arg(prefix);
    if (!text)
        return c.fail(text.error());
    // The empty check comes after conversion, on the converted text.
    if (text->empty())
        return c.usage("PREFIX must not be empty.");
    auto table = ReadNutritionTable(c.folder);
    if (!table)
        return c.fail(table.error());
    const auto row = FindIngredient(*table, *text);
    // The message shows the prefix as FindKey turns it into a key, so the user sees the text that
    // was actually compared, not what they typed.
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
        // The split is at the last '=', so a name may itself hold '=': "a=b=100" gives the name
        // "a=b" and the amount "100".
        const auto eq = a.rfind('=');
        if (eq == std::string::npos)
            return c.usage("\"" + a + "\" is not NAME=GRAMS.");
        auto name = Arg(a.substr(0, eq));
        if (!name)
            return c.fail(name.error());
        auto amount = Arg(a.substr(eq + 1));
        if (!amount)
            return c.fail(amount.error());
        // The amount is only checked here; the meal keeps the amount as text, not the parsed
        // grams.
        if (auto grams = ParseAmount(*amount); !grams)
            return c.fail(grams.error());
        meal.push_back({*name, *amount});
    }
    auto count = CountMeal(c.folder, meal);
    if (!count)
        return c.fail(count.error());
    // `missing` holds indexes into `meal`, so every unknown name is reported at once: two of them
    // give "\"x\", \"y\"".
    if (!count->missing.empty()) {
        std::string names;
        for (std::size_t k : count->missing)
            names += (names.empty() ? "\"" : ", \"") + Cp1252ToUtf8(meal[k].name) + "\"";
        return c.fail(NotFound("Not in the nutrition table \"" + std::string(kNutritionFile) + "\": " + names + "."));
    }
    // The texts and kTotalLabels are paired by index, one line per value.
    const auto texts = TotalTexts(count->totals);
    for (std::size_t i = 0; i < texts.size(); ++i)
        c.out << kTotalLabels[i] << '\t' << texts[i] << '\n';
    return kOk;
}

// A total without the blank its display ends in.
std::string TotalCell(std::size_t v, long long total)
{
    std::string text = TotalText(v, total);
    // Every trailing blank goes, not only one, so a cell never ends in a blank.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string ServingsText(double servings)
{
    char buffer[32];
    // %g drops trailing zeros, so 4 prints as "4" and 2.5 as "2.5"; the parser caps servings at
    // 100000, which fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%g", servings);
    return buffer;
}

int NutritionOf(const Context& c, const std::vector<std::string>& args)
{
    std::optional<std::string> name;
    std::optional<double> serves;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // --serves may stand before or after NAME; a later --serves replaces an earlier one.
        if (args[i] == "--serves") {
            if (i + 1 >= args.size())
                return c.usage("--serves needs a number of servings.");
            const std::string& n = args[++i];
            // Text that is not a plain number becomes 0 and fails the check below; `!(value > 0)`
            // also turns away NaN, so only values in (0, 100000] pass.
            const double value = IsPlainNumber(n) ? LeadingNumber(n).toDouble() : 0;
            if (!(value > 0) || value > 100000)
                return c.usage("\"" + n + "\" is not a number of servings above 0.");
            serves = value;
        } else if (!name) {
            auto arg = Arg(args[i]);
            if (!arg)
                return c.fail(arg.error());
            name = *arg;
        } else {
            return c.usage("\"" + args[i] + "\" is one argument too many.");
        }
    }
    if (!name)
        return c.usage("NAME is missing.");
    return WithBook(c, [&](const std::string& file) {
        auto recipe = ReadRecipe(c.folder, file, *name);
        if (!recipe)
            return c.fail(recipe.error());
        // Without --serves, `serves` is empty and CountRecipe decides from the recipe alone;
        // count->servings is empty when no per-serving totals can be made.
        auto count = CountRecipe(c.folder, *recipe, serves);
        if (!count)
            return c.fail(count.error());
        const bool perServing = count->servings.has_value();
        c.out << "\tWhole recipe";
        // The header gains the per-serving column only when there are servings, matching the rows
        // below.
        if (perServing)
            c.out << "\tPer serving (serves " << ServingsText(*count->servings) << ")";
        c.out << '\n';
        for (std::size_t v = 0; v < kNutritionValueCount; ++v) {
            c.out << kTotalLabels[v] << '\t' << TotalCell(v, count->whole[v]);
            if (perServing)
                c.out << '\t' << TotalCell(v, count->perServing[v]);
            c.out << '\n';
        }
        if (!perServing)
            c.out << "The recipe names no number of servings: no totals per serving.\n";
        c.out << "Not counted:\n";
        // Each line left out is printed with the text its reason gives.
        for (const UncountedLine& u : count->uncounted) {
            c.line(u.line + "\t" + std::string(NotCountedText(u.why)));
        }
        return kOk;
    });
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
                  {"nutrition-of", "NAME [--serves N]",
                   "the ten totals of the recipe's ingredient lines whose food the table knows and whose amount "
                   "weighs something known (by its unit, a millilitre or a piece of the food from "
                   "\"measures.txt\"): \"label<TAB>whole recipe<TAB>per serving\" per line, then \"Not counted:\" "
                   "and each line left out with why. --serves N scales the recipe to N servings first. Exit 1 for "
                   "a recipe not in the cookbook, 2 for an N that is not a number of servings above 0 or a recipe "
                   "that names no servings to scale from",
                   1, 3, [](const Context& c, const auto& a) { return NutritionOf(c, a); }},
              });
}

}  // namespace pottiva::cli
