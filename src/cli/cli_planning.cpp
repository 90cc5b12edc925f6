// The weekly menu and the printouts, on the logic of the menu and print
// windows.

#include <array>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>

#include "cli/command.h"
#include "data/codec.h"
#include "data/recipebook.h"
#include "data/settings.h"
#include "data/sidefiles.h"
#include "find/fridge.h"
#include "find/listorder.h"
#include "kitchen/arithmetic.h"
#include "kitchen/shopping.h"
#include "nutrition/foodmeasures.h"
#include "planning/compose.h"
#include "planning/printouts.h"

namespace pottiva::cli {
namespace {

// What --serves and --fridge ask of a shopping list.
struct GroceryOptions {
    // Empty: each recipe is listed as written, with factor 1.
    std::optional<double> serves;
    // Empty: nothing is left out as being at home.
    std::optional<fs::path> fridge;
};

// Takes "--serves N" or "--fridge FILE" at args[i]; false when args[i] is
// neither. A bad value is a usage error, reported through `error`.
bool TakeGroceryOption(const Context& c, const std::vector<std::string>& args, std::size_t& i, GroceryOptions& o,
                       std::optional<int>& error)
{
    // True means the option was consumed, even when its value was bad; the caller must then check
    // `error` before going on.
    const std::string& a = args[i];
    if (a != "--serves" && a != "--fridge")
        return false;
    if (i + 1 >= args.size()) {
        error = c.usage(a + " needs a value.");
        return true;
    }
    // `i` now points at the value, so the caller's own ++i moves past it.
    const std::string& value = args[++i];
    if (a == "--fridge") {
        // The path is only read later, in PrintGroceries; a second --fridge replaces the first.
        o.fridge = fs::path(value);
        return true;
    }
    double n = 0;
    // The whole value must parse: "4" passes, "4x" fails since `end` stops early, and "0" or
    // anything over a million fails the range.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size() || !(n > 0) || n > 1e6)
        error = c.usage("--serves needs a number of servings above 0.");
    else
        o.serves = n;
    return true;
}

// The merged list of the recipes, one ingredient per line; what the fridge
// file holds is left out and named on the error stream.
int PrintGroceries(const Context& c, const std::string& file, const std::vector<RecipeRef>& refs,
                   const GroceryOptions& o)
{
    std::vector<kitchen::ListedRecipe> listed;
    for (const auto& ref : refs) {
        auto r = ReadRecipe(c.folder, file, ref.name, ref.occurrence);
        if (!r)
            return c.fail(r.error());
        // The factor stays 1 unless --serves was given and the recipe names its servings; a recipe
        // without servings is warned about and listed unscaled.
        double factor = 1;
        if (o.serves) {
            if (auto f = kitchen::FactorFor(*r, *o.serves))
                factor = *f;
            else
                c.err << "pottiva-cli: \"" << Cp1252ToUtf8(r->name)
                      << "\" names no number of servings; it is listed as written.\n";
        }
        listed.push_back({std::move(*r), factor});
    }
    // The vocabulary is read before the fridge file, so a missing vocabulary fails even without
    // --fridge.
    auto vocabulary = ReadVocabulary(c.folder);
    if (!vocabulary)
        return c.fail(vocabulary.error());
    // The fridge's order: its list is sorted.
    SortForList(*vocabulary, ListLocaleOfEnvironment());
    std::vector<std::string> atHome;
    if (o.fridge) {
        auto words = ReadFridgeFile(*o.fridge);
        if (!words)
            return c.fail(words.error());
        // The fridge file's lines are handed to MergeShopping as they are, with no sorting or case
        // folding here.
        atHome = std::move(*words);
    }
    // Densities from the folder are passed so that MergeShopping can add up amounts given in
    // different units.
    const kitchen::ShoppingList list = kitchen::MergeShopping(listed, *vocabulary, atHome, FoodDensities(c.folder));
    for (const auto& l : list.lines)
        c.line(l.text);
    if (!list.leftOut.empty()) {
        c.err << "Left out, at home:";
        // The first item follows a blank and later ones a "; ", so two items print as "Left out,
        // at home: a; b".
        for (const auto& l : list.leftOut)
            c.err << (&l == &list.leftOut.front() ? " " : "; ") << Cp1252ToUtf8(l);
        c.err << '\n';
    }
    return kOk;
}

int Groceries(const Context& c, const std::vector<std::string>& args)
{
    GroceryOptions o;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A fresh `error` for each argument, so an earlier option's state never leaks into the
        // next.
        std::optional<int> error;
        if (TakeGroceryOption(c, args, i, o, error)) {
            if (error)
                return *error;
            continue;
        }
        auto name = Arg(args[i]);
        if (!name)
            return c.fail(name.error());
        // Options may stand among the names; every other argument is a recipe name.
        names.push_back(std::move(*name));
    }
    if (names.empty())
        return c.usage("groceries needs the NAME of at least one recipe.");
    return WithBook(c, [&](const std::string& file) {
        // As every command that takes a NAME: its first record. A name given
        // twice is cooked twice.
        std::vector<RecipeRef> refs;
        // Occurrence 0 picks each name's first record; a repeated name gives a second ref and so a
        // second helping on the list.
        for (const auto& n : names)
            refs.push_back({file, n, 0});
        return PrintGroceries(c, file, refs, o);
    });
}

int ComposeMenu(const Context& c, const std::vector<std::string>& args)
{
    MenuWish wish;
    std::optional<std::uint32_t> seed;
    bool report = false;
    bool groceries = false;
    GroceryOptions grocery;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::optional<int> error;
        // --serves and --fridge count only after --groceries; before it they reach the final else
        // and are unknown options.
        if (groceries && TakeGroceryOption(c, args, i, grocery, error)) {
            if (error)
                return *error;
            continue;
        }
        if (a == "--groceries") {
            groceries = true;
        } else if (a == "--light" || a == "--casual" || a == "--special") {
            // The last meal flag given wins.
            wish.meal = a == "--light" ? MealKind::Light : a == "--special" ? MealKind::Special : MealKind::Casual;
        } else if (a == "--report") {
            report = true;
        } else if (a == "--ingredient" || a == "--seed") {
            if (i + 1 >= args.size())
                return c.usage(a + " needs a value.");
            const std::string& value = args[++i];
            if (a == "--seed") {
                std::uint32_t n = 0;
                // from_chars for an unsigned type rejects a leading '-' and any value past
                // 4294967295, and `end` must reach the end of the text.
                const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
                if (ec != std::errc() || end != value.data() + value.size())
                    return c.usage("--seed needs a whole number from 0 to 4294967295.");
                seed = n;
            } else {
                auto word = Arg(value);
                if (!word)
                    return c.fail(word.error());
                wish.ingredients.push_back(*word);
            }
        } else {
            return c.usage("Unknown option \"" + a + "\" for \"menu\".");
        }
    }
    return WithBook(c, [&](const std::string& file) {
        // One generator for the week, so the days do not all draw alike.
        const Draw draw = seed ? SeededDraw(*seed) : TimeOfDayDraw();
        std::array<std::string, 7> dishes;
        std::array<bool, 7> more{};
        std::vector<RecipeRef> drawn;
        for (std::size_t d = 0; d < dishes.size(); ++d) {
            // Each day calls Compose with the same wish and the same draw, so the draw advances
            // from one day to the next.
            auto composed = Compose(c.folder, file, wish, draw);
            if (!composed)
                return c.fail(composed.error());
            dishes[d] = composed->suggestion;
            more[d] = composed->more();
            // A day without candidates adds nothing to the shopping list, though its suggestion is
            // still printed.
            if (!composed->candidates.empty())
                drawn.push_back({file, composed->suggestion, composed->suggestionOccurrence});
        }
        // --groceries takes precedence: with --report as well, only the shopping list is printed.
        if (groceries)
            return PrintGroceries(c, file, drawn, grocery);
        if (report) {
            auto settings = LoadSettings(c.folder);
            if (!settings)
                return c.fail(settings.error());
            RecordingPrinter printer;
            // The printed menu takes the home page address from the settings, which are read only
            // for --report.
            PrintMenuReport(printer, dishes, settings->homePageUrl);
            for (const auto& l : printer.texts())
                c.out << l << '\n';
            return kOk;
        }
        for (std::size_t d = 0; d < dishes.size(); ++d)
            c.out << kDayNames[d] << '\t' << Cp1252ToUtf8(dishes[d]) << (more[d] ? "\t+" : "") << '\n';
        return kOk;
    });
}

int PrintText(const Context& c, const std::vector<std::string>& args)
{
    std::optional<std::string> nameArg;
    bool grocery = false;
    for (const std::string& a : args) {
        // Only the first --grocery sets the flag; any later argument is taken as the NAME if there
        // is none yet, else refused.
        if (a == "--grocery" && !grocery)
            grocery = true;
        else if (!nameArg)
            nameArg = a;
        else
            return c.usage("print-text takes one NAME and --grocery.");
    }
    if (!nameArg)
        return c.usage("print-text needs the NAME of a recipe.");
    auto name = Arg(*nameArg);
    if (!name)
        return c.fail(name.error());
    return WithBook(c, [&](const std::string& file) {
        auto r = ReadRecipe(c.folder, file, *name);
        if (!r)
            return c.fail(r.error());
        RecordingPrinter printer;
        // Both printouts go to a RecordingPrinter, whose recorded lines are written to standard
        // output one per line.
        if (grocery)
            PrintGroceryList(printer, *r);
        else
            PrintRecipe(printer, *r);
        for (const auto& l : printer.texts())
            c.out << l << '\n';
        return kOk;
    });
}

}  // namespace

// Each lambda passes the argument vector through to its command; the numbers before it bound how
// many arguments the table lets through.
void RegisterPlanningCommands(CommandTable& table)
{
    table.add("Weekly menu and printing",
              {
                  {"menu", "[OPTIONS]",
                   "a suggestion for each day of the week, \"day<TAB>dish\" per line, with \"<TAB>+\" when the day has "
                   "more candidates;\n"
                   "--light, --casual (default) or --special: the kind of meal;\n"
                   "--ingredient WORD (repeatable): the dish must contain WORD;\n"
                   "--seed N: draw from a fixed seed instead of the time of day;\n"
                   "--report: the lines of the printed menu instead;\n"
                   "--groceries [--serves N] [--fridge FILE.kyl]: the shopping list of the drawn week instead",
                   0, kAnyNumber, [](const Context& c, const auto& a) { return ComposeMenu(c, a); }},
                  {"groceries", "NAME... [--serves N] [--fridge FILE.kyl]",
                   "one shopping list for the recipes, one ingredient per line, the same ingredient added up; "
                   "--serves N: each recipe for N servings; --fridge FILE.kyl: leave out what a saved fridge holds",
                   1, kAnyNumber, [](const Context& c, const auto& a) { return Groceries(c, a); }},
                  {"print-text", "NAME [--grocery]",
                   "the lines the printout of the recipe (or of its grocery list) has, margins included", 1, 2,
                   [](const Context& c, const auto& a) { return PrintText(c, a); }},
              });
}

}  // namespace pottiva::cli
