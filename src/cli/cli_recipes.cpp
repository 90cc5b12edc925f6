// The recipes of a cookbook: list, show, add, replace and delete, on the
// record operations the windows use.

#include <charconv>
#include <cmath>
#include <iostream>
#include <iterator>

#include "cli/command.h"
#include "data/codec.h"
#include "data/recipebook.h"
#include "kitchen/arithmetic.h"
#include "nutrition/foodmeasures.h"

namespace pottiva::cli {
namespace {

// The tagged layout that `show` prints and `add` and `replace` read.
Result<Recipe> ParseRecord(std::string_view bytes)
{
    const auto lines = SplitLines(bytes);
    auto bad = [](const std::string& why) {
        return Refused("The recipe on standard input is not in the tagged layout: " + why);
    };
    // Only the even slots of this array are checked against the input. The empty entries mark
    // where the name, servings and time values sit between the tags.
    const std::string_view expected[] = {tag::kName, {}, tag::kServings, {}, tag::kTime, {}, tag::kIngredients};
    if (lines.size() < 7)
        return bad("it has too few lines.");
    for (std::size_t i = 0; i < 7; i += 2) {
        if (lines[i] != expected[i])
            return bad("line " + std::to_string(i + 1) + " must read \"" + Cp1252ToUtf8(expected[i]) + "\".");
    }
    Recipe r;
    r.name = lines[1];
    r.servings = lines[3];
    r.time = lines[5];
    // Ingredient lines run from index 7 up to the method tag. The list may be empty when the tag
    // comes straight after the ingredients tag.
    std::size_t i = 7;
    while (i < lines.size() && lines[i] != tag::kMethod)
        r.ingredients.push_back(lines[i++]);
    // Reaching the end here means no method tag was found. The record is refused rather than read
    // with every remaining line taken as an ingredient.
    if (i == lines.size())
        return bad("the line \"[G\xC3\x96RA]\" is missing.");
    // Steps past the method tag itself.
    ++i;
    while (i < lines.size() && lines[i] != tag::kType)
        r.method.push_back(lines[i++]);
    if (i == lines.size())
        return bad("the line \"[TYP]\" is missing.");
    ++i;
    // Here i is at most lines.size(), so the subtraction cannot wrap. For example, 20 lines with
    // the type tag at index 18 give i = 19, and 20 - 19 = 1 line remains.
    if (lines.size() - i != 1)
        return bad("exactly one line, the dish type, must follow \"[TYP]\".");
    r.type = lines[i];
    return r;
}

Result<Recipe> RecordFromInput(std::istream& in)
{
    // Reads standard input to its end as one UTF-8 string.
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The records hold Windows-1252 text. Input that cannot be converted returns its conversion
    // error before any parsing takes place.
    auto bytes = Utf8ToCp1252(utf8);
    if (!bytes)
        return bytes.error();
    return ParseRecord(*bytes);
}

int ShowRecord(const Context& c, const Recipe& r)
{
    // Writes the same tag order that ParseRecord demands, so the output of show can be fed back to
    // add or replace. Each line is converted to UTF-8 by Context::line.
    c.line(tag::kName);
    c.line(r.name);
    c.line(tag::kServings);
    c.line(r.servings);
    c.line(tag::kTime);
    c.line(r.time);
    c.line(tag::kIngredients);
    for (const auto& l : r.ingredients)
        c.line(l);
    c.line(tag::kMethod);
    for (const auto& l : r.method)
        c.line(l);
    c.line(tag::kType);
    c.line(r.type);
    return kOk;
}

// A number of servings or a factor as typed: "6", "1.5", "1,5" or "3/2";
// none unless it is above 0 and at most kMostTimes.
constexpr double kMostTimes = 10000;

std::optional<double> PositiveNumber(std::string text)
{
    // Treats a comma as the decimal point, so "1,5" is read as "1.5".
    for (char& ch : text) {
        if (ch == ',')
            ch = '.';
    }
    const char* const end = text.data() + text.size();
    double value = 0;
    auto [at, ec] = std::from_chars(text.data(), end, value);
    // Text starting with a sign is refused outright, so "-1" never reaches the range check. Empty
    // text also yields none.
    if (ec != std::errc() || text.empty() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    // Anything left after the first number must be a '/' followed by a second number that fills
    // the rest. "3/2" gives 1.5, while "3/", "3/x" and "3/0" yield none.
    if (at != end) {
        double below = 0;
        if (*at != '/')
            return std::nullopt;
        auto [last, ec2] = std::from_chars(at + 1, end, below);
        if (ec2 != std::errc() || last != end || at + 1 == end || at[1] == '-' || at[1] == '+' || below == 0)
            return std::nullopt;
        value /= below;
    }
    // The range is checked on the quotient. "1/20000" is 0.00005 and is accepted, while "20001/2"
    // is 10000.5 and is refused; "0" fails the check value <= 0.
    if (!std::isfinite(value) || value <= 0 || value > kMostTimes)
        return std::nullopt;
    return value;
}

// "show NAME [--serves N] [--factor F] [--units metric|us]".
int ShowCommand(const Context& c, const std::vector<std::string>& args)
{
    std::optional<std::string> nameArg;
    std::optional<double> serves, factor;
    std::optional<kitchen::MeasureSystem> units;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Each option takes the next argument as its value, whatever that argument reads. A
        // repeated option overwrites the value given earlier.
        if (a == "--serves" || a == "--factor" || a == "--units") {
            if (i + 1 >= args.size())
                return c.usage(a + " needs a value.");
            const std::string& value = args[++i];
            if (a == "--units") {
                if (value == "metric")
                    units = kitchen::MeasureSystem::Metric;
                else if (value == "us")
                    units = kitchen::MeasureSystem::Us;
                else
                    return c.usage("--units takes \"metric\" or \"us\", not \"" + value + "\".");
                continue;
            }
            const auto number = PositiveNumber(value);
            if (!number)
                return c.usage(a + " needs a number above 0 and at most 10000, not \"" + value + "\".");
            (a == "--serves" ? serves : factor) = number;
        } else if (!nameArg) {
            // The first argument that is not an option becomes the name, and any second one is
            // refused.
            nameArg = a;
        } else {
            return c.usage("Unknown argument \"" + a + "\" for \"show\".");
        }
    }
    if (!nameArg)
        return c.usage("\"show\" needs the NAME of a recipe.");
    // Both options set the scaling factor, so only one of them may be given.
    if (serves && factor)
        return c.usage("--serves and --factor cannot be given together.");
    // The name is converted to the file encoding before the cookbook is opened, so a name that
    // cannot be encoded fails early.
    auto name = Arg(*nameArg);
    if (!name)
        return c.fail(name.error());
    return WithBook(c, [&](const std::string& file) {
        auto r = ReadRecipe(c.folder, file, *name);
        if (!r)
            return c.fail(r.error());
        // With no option given, the stored record is printed unchanged and no rewrite is done.
        if (!serves && !factor && !units)
            return ShowRecord(c, *r);
        // The factor defaults to 1, so --units alone converts measures without scaling them.
        kitchen::RecipeRewrite how{factor.value_or(1), units, FoodDensities(c.folder)};
        if (serves) {
            // Derives the factor from the recipe's own servings field. There is none when that
            // field names no number.
            const auto to = kitchen::FactorFor(*r, *serves);
            if (!to)
                return c.fail(Refused("The servings of \"" + Cp1252ToUtf8(r->name) + "\" (\""
                                      + Cp1252ToUtf8(r->servings)
                                      + "\") name no number to scale from: give --factor instead of --serves."));
            how.factor = *to;
        }
        kitchen::RewriteReport report;
        Recipe shown = kitchen::RewriteRecipe(*r, how, &report);
        // The number asked for, also where the field's own number was
        // rounded or part of a range.
        if (serves) {
            // If the rewritten servings field does not read the number asked for (it differs by
            // more than 1e-6, or holds no number), it is replaced by that number as FormatQuantity
            // writes it. It is left alone if that text is empty.
            const auto now = kitchen::ServingsNumber(shown.servings);
            const std::string asked = kitchen::FormatQuantity(*serves, nullptr);
            if ((!now || std::abs(*now - *serves) > 1e-6) && !asked.empty())
                shown.servings = asked;
        }
        // Each line the rewrite could not compute with is named on standard error. The recipe is
        // still printed and the exit status stays kOk.
        for (const std::string& l : report.unusable)
            c.err << "pottiva-cli: left as written, its amount cannot be computed with: " << Cp1252ToUtf8(l) << '\n';
        return ShowRecord(c, shown);
    });
}

}  // namespace

void RegisterRecipeCommands(CommandTable& table)
{
    // The two numbers in each row are the fewest and the most arguments allowed. The upper bound
    // for show is kAnyNumber because ShowCommand checks its options and their values itself.
    table.add("Recipes", {
                             {"names", "", "one recipe name per line, in file order", 0, 0,
                              [](const Context& c, const auto&) {
                                  return WithBook(c, [&](const std::string& file) {
                                      auto names = ReadRecipeNames(c.folder, file);
                                      if (!names)
                                          return c.fail(names.error());
                                      for (const auto& n : *names)
                                          c.line(n);
                                      return kOk;
                                  });
                              }},
                             {"show", "NAME [--serves N] [--factor F] [--units metric|us]",
                              "the recipe in its tagged layout, one value per line;\n"
                              "--serves N: its amounts scaled to N servings (the servings must name a number);\n"
                              "--factor F: its amounts times F (\"1.5\", \"1/2\");\n"
                              "--units metric|us: its measures converted, oven temperatures given in both scales;\n"
                              "the cookbook is not changed; lines whose amount cannot be computed with are named on "
                              "standard error and shown as written",
                              1, kAnyNumber, ShowCommand},
                             {"add", "", "append the recipe read from standard input (same layout)", 0, 0,
                              [](const Context& c, const auto&) {
                                  // Standard input is parsed before WithBook runs, so malformed
                                  // input fails without the cookbook being opened.
                                  auto r = RecordFromInput(c.in);
                                  if (!r)
                                      return c.fail(r.error());
                                  return WithBook(c, [&](const std::string& file) {
                                      auto done = AppendRecipe(c.folder, file, *r);
                                      return done ? kOk : c.fail(done.error());
                                  });
                              }},
                             {"replace", "NAME", "replace the named recipe with the one on standard input", 1, 1,
                              [](const Context& c, const auto& a) {
                                  // Both the name and the input are checked before the cookbook is
                                  // touched.
                                  auto name = Arg(a[0]);
                                  if (!name)
                                      return c.fail(name.error());
                                  auto r = RecordFromInput(c.in);
                                  if (!r)
                                      return c.fail(r.error());
                                  return WithBook(c, [&](const std::string& file) {
                                      auto done = ReplaceRecipe(c.folder, file, *name, *r);
                                      return done ? kOk : c.fail(done.error());
                                  });
                              }},
                             {"delete", "NAME", "delete the named recipe", 1, 1,
                              [](const Context& c, const auto& a) {
                                  // Needs no standard input, only the encoded name.
                                  auto name = Arg(a[0]);
                                  if (!name)
                                      return c.fail(name.error());
                                  return WithBook(c, [&](const std::string& file) {
                                      auto done = DeleteRecipe(c.folder, file, *name);
                                      return done ? kOk : c.fail(done.error());
                                  });
                              }},
                         });
}

}  // namespace pottiva::cli
