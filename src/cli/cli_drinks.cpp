// The drink file, on the logic of the drink list window.

#include <iostream>

#include "cli/command.h"
#include "data/codec.h"
#include "drinks/drinkfile.h"
#include "drinks/glasses.h"

namespace pottiva::cli {
namespace {

// The drink file: the list through the glass filter and one record.
int ListDrinkNames(const Context& c, const std::vector<std::string>& args)
{
    GlassFilter filter;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (args[i] != "--glass")
            return c.usage("\"" + args[i] + "\" is not --glass G.");
        if (i + 1 >= args.size())
            return c.usage("--glass needs a glass.");
        const auto glass = GlassForMenu(args[i + 1]);
        if (!glass) {
            std::string known;
            for (const GlassType& g : kGlassTypes)
                known += (known.empty() ? "" : ", ") + std::string(g.menuName);
            return c.fail(
                Refused("\"" + args[i + 1] + "\" is not a glass of the filter. The glasses are: " + known + "."));
        }
        filter.noFilter = false;
        filter.checked[static_cast<std::size_t>(*glass)] = true;
    }
    auto list = ListDrinks(c.folder, filter);
    if (!list)
        return c.fail(list.error());
    for (const auto& name : list->names)
        c.line(name);
    return kOk;
}

}  // namespace

void RegisterDrinkCommands(CommandTable& table)
{
    table.add("Drinks (\"drinkar.txt\")",
              {
                  {"drinks", "[--glass G]...",
                   "the drink names in file order; with --glass only the drinks whose glass line is one of the G "
                   "given, each a glass of the drink list's filter: (Unknown), Beer, Brandy, Champagne, Cocktail, "
                   "Coffecup, Collins, Cordial, Highball, Oldfashioned, Pousse, Punch, Shot, Sour, Wine",
                   0, kAnyNumber, [](const Context& c, const auto& a) { return ListDrinkNames(c, a); }},
                  {"drink", "NAME", "the drink's record as the drink file holds it", 1, 1,
                   [](const Context& c, const auto& a) {
                       auto name = Arg(a[0]);
                       if (!name)
                           return c.fail(name.error());
                       auto lines = ReadDrinkLines(c.folder, *name);
                       if (!lines)
                           return c.fail(lines.error());
                       for (const auto& l : *lines)
                           c.line(l);
                       return kOk;
                   }},
              });
}

}  // namespace pottiva::cli
