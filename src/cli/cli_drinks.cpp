// The drink file, on the logic of the drink list window.

#include <iostream>
#include <iterator>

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
    // Arguments come in pairs "--glass G". Each pair checks one glass of the filter, so "--glass
    // Wine --glass Beer" lists drinks of either glass, and no arguments leave noFilter set and
    // list every drink.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (args[i] != "--glass")
            return c.usage("\"" + args[i] + "\" is not --glass G.");
        // A --glass at the end with no glass after it is a usage error, not a refused glass.
        if (i + 1 >= args.size())
            return c.usage("--glass needs a glass.");
        const auto glass = GlassForMenu(args[i + 1]);
        // An unknown glass is refused rather than treated as a usage error. The message lists the
        // menu name of every entry of kGlassTypes, joined by commas.
        if (!glass) {
            std::string known;
            for (const GlassType& g : kGlassTypes)
                known += (known.empty() ? "" : ", ") + std::string(g.menuName);
            return c.fail(
                Refused("\"" + args[i + 1] + "\" is not a glass of the filter. The glasses are: " + known + "."));
        }
        filter.noFilter = false;
        // The glass's enum value indexes `checked`, so a glass given twice just sets the same slot
        // again.
        filter.checked[static_cast<std::size_t>(*glass)] = true;
    }
    auto list = ListDrinks(c.folder, filter);
    if (!list)
        return c.fail(list.error());
    for (const auto& name : list->names)
        c.line(name);
    return kOk;
}

// The layout `drink` prints and `add-drink` and `edit-drink` read.
Result<Drink> DrinkFromInput(std::istream& in)
{
    // All of standard input is read at once and converted to the drink file's code page before it
    // is split into lines.
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bytes = Utf8ToCp1252(utf8);
    if (!bytes)
        return bytes.error();
    const auto lines = SplitLines(*bytes);
    auto bad = [](const std::string& why) {
        return Refused("The drink on standard input is not in the drink file's layout: " + why);
    };
    // The layout is the name tag and the name, then ingredient lines, the method tag, method
    // lines, the glass tag and one glass line, with each tag compared with its drinktag constant.
    if (lines.size() < 2 || lines[0] != drinktag::kName)
        return bad("line 1 must read \"[NAMN]\" and line 2 hold the name.");
    Drink d;
    d.name = lines[1];
    std::size_t i = 2;
    // Ingredients run up to the method or glass tag. Reaching the glass tag first is refused,
    // because the method tag is required even when no method lines follow.
    while (i < lines.size() && lines[i] != drinktag::kMethod && lines[i] != drinktag::kGlass)
        d.ingredients.push_back(lines[i++]);
    if (i == lines.size() || lines[i] != drinktag::kMethod)
        return bad("the line \"[G\xC3\x96RA]\" must follow the ingredients.");
    ++i;
    while (i < lines.size() && lines[i] != drinktag::kGlass)
        d.method.push_back(lines[i++]);
    if (i == lines.size())
        return bad("the line \"[GLAS]\" is missing.");
    ++i;
    // A record with no line, or with two or more lines, after the glass tag is refused.
    if (lines.size() - i != 1)
        return bad("exactly one line, the glass, must follow \"[GLAS]\".");
    d.glass = lines[i];
    // The layout is checked here and the content by CheckDrink, whose error is returned unchanged.
    if (auto ok = CheckDrink(d); !ok)
        return ok.error();
    return d;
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
                       // The record's lines are printed as stored, converted to UTF-8, which is
                       // the layout DrinkFromInput reads back.
                       auto lines = ReadDrinkLines(c.folder, *name);
                       if (!lines)
                           return c.fail(lines.error());
                       for (const auto& l : *lines)
                           c.line(l);
                       return kOk;
                   }},
                  {"add-drink", "", "append the drink read from standard input (the layout drink prints)", 0, 0,
                   [](const Context& c, const auto&) {
                       auto d = DrinkFromInput(c.in);
                       if (!d)
                           return c.fail(d.error());
                       auto done = AppendDrink(c.folder, *d);
                       return done ? kOk : c.fail(done.error());
                   }},
                  {"edit-drink", "NAME",
                   "write the named drink anew with the ingredients, instructions and glass on standard input (same "
                   "layout, same name)",
                   1, 1,
                   [](const Context& c, const auto& a) {
                       auto name = Arg(a[0]);
                       if (!name)
                           return c.fail(name.error());
                       auto d = DrinkFromInput(c.in);
                       if (!d)
                           return c.fail(d.error());
                       // Both names are compared after conversion to the file's code page. The
                       // message quotes the argument as it was typed.
                       if (d->name != *name) {
                           return c.fail(Refused("A drink keeps its name: the drink on standard input is named \""
                                                 + Cp1252ToUtf8(d->name) + "\", not \"" + a[0] + "\"."));
                       }
                       auto done = EditDrink(c.folder, *d);
                       return done ? kOk : c.fail(done.error());
                   }},
                  {"delete-drink", "NAME", "delete the named drink", 1, 1,
                   [](const Context& c, const auto& a) {
                       auto name = Arg(a[0]);
                       if (!name)
                           return c.fail(name.error());
                       auto done = DeleteDrink(c.folder, *name);
                       return done ? kOk : c.fail(done.error());
                   }},
              });
}

}  // namespace pottiva::cli
