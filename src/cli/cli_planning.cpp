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
#include "planning/compose.h"
#include "planning/printouts.h"

namespace pottiva::cli {
namespace {

int ComposeMenu(const Context& c, const std::vector<std::string>& args)
{
    MenuWish wish;
    std::optional<std::uint32_t> seed;
    bool report = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--light" || a == "--casual" || a == "--special") {
            wish.meal = a == "--light" ? MealKind::Light : a == "--special" ? MealKind::Special : MealKind::Casual;
        } else if (a == "--report") {
            report = true;
        } else if (a == "--ingredient" || a == "--seed") {
            if (i + 1 >= args.size())
                return c.usage(a + " needs a value.");
            const std::string& value = args[++i];
            if (a == "--seed") {
                std::uint32_t n = 0;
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
        for (std::size_t d = 0; d < dishes.size(); ++d) {
            auto composed = Compose(c.folder, file, wish, draw);
            if (!composed)
                return c.fail(composed.error());
            dishes[d] = composed->suggestion;
            more[d] = composed->more();
        }
        if (report) {
            auto settings = LoadSettings(c.folder);
            if (!settings)
                return c.fail(settings.error());
            RecordingPrinter printer;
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
                   "--report: the lines of the printed menu instead",
                   0, kAnyNumber, [](const Context& c, const auto& a) { return ComposeMenu(c, a); }},
                  {"print-text", "NAME [--grocery]",
                   "the lines the printout of the recipe (or of its grocery list) has, margins included", 1, 2,
                   [](const Context& c, const auto& a) { return PrintText(c, a); }},
              });
}

}  // namespace pottiva::cli
