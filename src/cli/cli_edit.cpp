// The side files every cookbook shares: dish types, ingredient vocabulary
// and picture register, as their editors and the new recipe window use them.

#include <iostream>

#include "cli/command.h"
#include "data/codec.h"
#include "data/newingredients.h"
#include "data/recipebook.h"
#include "data/sidefiles.h"

namespace pottiva::cli {

void RegisterEditCommands(CommandTable& table)
{
    table.add("Side files",
              {
                  {"types", "", "the dish types", 0, 0,
                   [](const Context& c, const auto&) {
                       auto types = ReadDishTypes(c.folder);
                       if (!types)
                           return c.fail(types.error());
                       for (const auto& t : *types)
                           c.line(t);
                       return kOk;
                   }},
                  {"vocabulary", "", "the ingredient vocabulary", 0, 0,
                   [](const Context& c, const auto&) {
                       auto words = ReadVocabulary(c.folder);
                       if (!words)
                           return c.fail(words.error());
                       for (const auto& w : *words)
                           c.line(w);
                       return kOk;
                   }},
                  {"picture", "NAME", "the picture file registered for a recipe", 1, 1,
                   [](const Context& c, const auto& a) {
                       auto name = Arg(a[0]);
                       if (!name)
                           return c.fail(name.error());
                       auto path = FindPicture(c.folder, *name);
                       if (!path)
                           return c.fail(path.error());
                       if (!path->has_value())
                           return c.fail(NotFound("No picture is registered for \"" + a[0] + "\"."));
                       c.line(**path);
                       return kOk;
                   }},
                  {"set-picture", "NAME PATH", "register or replace a recipe's picture", 2, 2,
                   [](const Context& c, const auto& a) {
                       auto name = Arg(a[0]);
                       if (!name)
                           return c.fail(name.error());
                       auto path = Arg(a[1]);
                       if (!path)
                           return c.fail(path.error());
                       auto done = SetPicture(c.folder, *name, *path);
                       return done ? kOk : c.fail(done.error());
                   }},
                  {"new-ingredients", "NAME", "the ingredient words of a recipe that the vocabulary lacks", 1, 1,
                   [](const Context& c, const auto& a) {
                       auto name = Arg(a[0]);
                       if (!name)
                           return c.fail(name.error());
                       return WithBook(c, [&](const std::string& file) {
                           auto r = ReadRecipe(c.folder, file, *name);
                           if (!r)
                               return c.fail(r.error());
                           auto words = ReadVocabulary(c.folder);
                           if (!words)
                               return c.fail(words.error());
                           for (const auto& w : NewIngredientWords(r->ingredients, *words))
                               c.line(w);
                           return kOk;
                       });
                   }},
              });
}

}  // namespace pottiva::cli
