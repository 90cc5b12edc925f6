// The recipes of a cookbook: list, show, add, replace and delete, on the
// record operations the windows use.

#include <iostream>
#include <iterator>

#include "cli/command.h"
#include "data/codec.h"
#include "data/recipebook.h"

namespace pottiva::cli {
namespace {

// The tagged layout that `show` prints and `add` and `replace` read.
Result<Recipe> ParseRecord(std::string_view bytes)
{
    const auto lines = SplitLines(bytes);
    auto bad = [](const std::string& why) {
        return Refused("The recipe on standard input is not in the tagged layout: " + why);
    };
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
    std::size_t i = 7;
    while (i < lines.size() && lines[i] != tag::kMethod)
        r.ingredients.push_back(lines[i++]);
    if (i == lines.size())
        return bad("the line \"[G\xC3\x96RA]\" is missing.");
    ++i;
    while (i < lines.size() && lines[i] != tag::kType)
        r.method.push_back(lines[i++]);
    if (i == lines.size())
        return bad("the line \"[TYP]\" is missing.");
    ++i;
    if (lines.size() - i != 1)
        return bad("exactly one line, the dish type, must follow \"[TYP]\".");
    r.type = lines[i];
    return r;
}

Result<Recipe> RecordFromInput(std::istream& in)
{
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bytes = Utf8ToCp1252(utf8);
    if (!bytes)
        return bytes.error();
    return ParseRecord(*bytes);
}

int ShowRecord(const Context& c, const Recipe& r)
{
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

}  // namespace

void RegisterRecipeCommands(CommandTable& table)
{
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
                             {"show", "NAME", "the recipe in its tagged layout, one value per line", 1, 1,
                              [](const Context& c, const auto& a) {
                                  auto name = Arg(a[0]);
                                  if (!name)
                                      return c.fail(name.error());
                                  return WithBook(c, [&](const std::string& file) {
                                      auto r = ReadRecipe(c.folder, file, *name);
                                      return r ? ShowRecord(c, *r) : c.fail(r.error());
                                  });
                              }},
                             {"add", "", "append the recipe read from standard input (same layout)", 0, 0,
                              [](const Context& c, const auto&) {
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
